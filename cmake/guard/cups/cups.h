// Host libraries belong to the displays and the host, not to the PC, the kit
// or the viewer, which reach the host only through the PC's devices.
#error "<cups/cups.h> is not for this layer"
