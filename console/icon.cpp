#include "console/host.h"

// Made at build time from console/icon.png.
extern const unsigned char vellicor_icon_png[];
extern const unsigned long vellicor_icon_png_size;

const unsigned char* rt_icon_png(unsigned long& size) {
    size = vellicor_icon_png_size;
    return vellicor_icon_png;
}
