#include "app/version_text.h"

namespace app {

std::string versionText(std::string_view version)
{
    std::string text = "tavodoc ";
    text += version;
    text += "\nCopyright (C) 2026 the tavodoc developers\n"
            "License MIT: <https://opensource.org/license/mit>\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

}  // namespace app
