#include "engine/locale.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace eng {

std::string platformLocale() {
#if defined(__EMSCRIPTEN__)
  char tag[64] = {};  // language tags are short ("zh-Hans-CN"); a longer one is cut
  EM_ASM(
      {
        const l = (typeof navigator == 'object' && navigator.language) || '';
        stringToUTF8(l, $0, $1);
      },
      tag, sizeof tag);
  return tag;
#else
  return "";
#endif
}

}  // namespace eng
