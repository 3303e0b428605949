// Placeholder until the real converter lands: writes an empty font.
#include <cstdio>
int main(int argc, char** argv) {
    if (argc < 3) return 2;
    FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fprintf(out, "#include <cstdint>\nextern const uint8_t vellicor_font_glyphs[256][16];\n"
                      "const uint8_t vellicor_font_glyphs[256][16] = {};\n");
    std::fclose(out);
    return 0;
}
