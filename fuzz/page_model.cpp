#include "page_model.h"

#include "number_picture.h"

namespace fuzz {

namespace {

constexpr int kLinesPerPage = 64;
constexpr std::size_t kFooterWidth = 79;
constexpr std::string_view kLineEnd = "\r\n";

void writeInto(std::string& footer, int column, std::string_view field)
{
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto at = static_cast<std::size_t>(column - 1) + i;
        if (at < footer.size()) footer[at] = field[i];
    }
}

}  // namespace

std::string pageFooter(std::string_view title, int disk, int page)
{
    std::string footer(kFooterWidth, ' ');
    writeInto(footer, 1, title);
    const std::string diskField = "KEP Dorvelint " + numberPicture(2, disk);
    writeInto(footer, 79 - static_cast<int>(diskField.size()), diskField);
    const std::string pageField = "  Pagina " + numberPicture(2, page) + "  ";
    writeInto(footer, 40 - static_cast<int>(pageField.size()) / 2, pageField);
    return footer;
}

std::string withoutSequences(std::string_view line)
{
    std::string out;
    for (;;) {
        std::size_t esc = std::string_view::npos;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i] == 27 && line[i + 1] == '[') {
                esc = i;
                break;
            }
        }
        if (esc == std::string_view::npos) break;
        const auto m = line.find('m', esc);
        if (m == std::string_view::npos) break;
        out.append(line.substr(0, esc));
        line.remove_prefix(m + 1);
    }
    out.append(line);
    return out;
}

JobExpectation expectedJob(const std::vector<std::string>& store, int last, int escAt, std::string_view title, int disk)
{
    JobExpectation job;
    auto& out = job.bytes;
    int page = 0;
    auto pageEnd = [&] {
        ++page;
        out += kLineEnd;
        out += pageFooter(title, disk, page) + "\r\f";
    };
    int i = 1;
    for (; i <= last; ++i) {
        if (i == escAt) {
            job.escRead = true;
            job.bytesBeforeEsc = out.size();
            break;
        }
        out += withoutSequences(store[static_cast<std::size_t>(i)]);
        out += kLineEnd;
        if (i % kLinesPerPage == 0) pageEnd();
    }
    const int onPage = (i - 1) % kLinesPerPage;
    if (onPage > 0) {
        for (int filling = onPage; filling < kLinesPerPage; ++filling) out += kLineEnd;
        pageEnd();
    }
    return job;
}

}  // namespace fuzz
