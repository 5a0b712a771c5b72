#include "app/text_out.h"

namespace app {

TextOut& standardOutput()
{
    static FileOut out(stdout);
    return out;
}

TextOut& standardError()
{
    static FileOut err(stderr);
    return err;
}

}  // namespace app
