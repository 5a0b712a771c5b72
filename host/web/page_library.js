// The calls the program makes of the page (see browser_page.cpp), handed to
// the page's script, which the page gives the module as Module.page.
mergeInto(LibraryManager.library, {
  tavodoc_page_now: function () {
    return performance.now() * 1000;
  },
  tavodoc_page_show_lines: function (rgba, width, height, first, count) {
    Module.page.showLines(HEAPU8.subarray(rgba + first * width * 4, rgba + (first + count) * width * 4),
                          width, height, first, count);
  },
  tavodoc_page_show_border: function (argb) {
    Module.page.showBorder(argb >>> 0);
  },
  tavodoc_page_wait: function (millis) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.wait(millis, wakeUp);
    });
  },
  tavodoc_page_breathe: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.breathe(wakeUp);
    });
  },
  tavodoc_page_sound_on: function () {
    return Module.page.soundOn() ? 1 : 0;
  },
  tavodoc_page_sound_sample: function () {
    return Module.page.soundSample();
  },
  tavodoc_page_play_samples: function (samples, count, at) {
    Module.page.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count), at);
  },
  tavodoc_page_download: function (name, nameLength, bytes, length) {
    Module.page.download(UTF8ToString(name, nameLength), HEAPU8.slice(bytes, bytes + length));
  },
  tavodoc_page_adapter: function (name, size) {
    return stringToUTF8(Module.page.adapter(), name, size);
  },
  tavodoc_page_local_micros_of_day: function () {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1e6 + now.getMilliseconds() * 1000;
  },
  tavodoc_page_take_document: function () {
    Module.page.takeDocument(FS);
  },
  tavodoc_page_program_ended: function (failed) {
    Module.page.programEnded(failed !== 0);
  },
});
