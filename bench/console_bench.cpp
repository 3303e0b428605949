// The runtime's hot drawing paths at the sizes the program uses: a whole sheet of text, the
// background stretched over the wide dialog, and a sheet-sized picture blended over the sheet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "console/host.h"
#include "console/rt.h"

namespace {

constexpr int32_t SHEET_WIDTH = 800, SHEET_HEIGHT = 688;

// An 800 x 688 picture whose rows run through every kind of alpha: transparent, translucent
// and opaque, so the blend takes all of its paths.
ImageHandle striped_picture() {
    const ImageHandle picture = rt_new_image(SHEET_WIDTH, SHEET_HEIGHT);
    rt_set_dest(picture);
    for (int32_t y = 0; y < SHEET_HEIGHT; ++y) {
        const int32_t alpha = (y * 37) % 256;
        rt_line(0, y, SHEET_WIDTH - 1, y, rt_rgba32(y % 256, 90, 200, alpha), LineKind::line);
    }
    return picture;
}

void BM_PrintFullSheetOfText(benchmark::State& state) {
    rt_host_reset_runtime();
    const ImageHandle sheet = rt_new_image(SHEET_WIDTH, SHEET_HEIGHT);
    rt_set_dest(sheet);
    rt_set_print_mode(static_cast<int32_t>(state.range(0)));
    std::string row(100, ' ');
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<char>(33 + i % 90);
    for (auto _ : state) {
        for (int32_t r = 1; r <= 43; ++r) {
            rt_locate(r, 1);
            rt_print_string(row, EndLine::no);
        }
        benchmark::DoNotOptimize(rt_point(sheet, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * 100 * 43);
}

void BM_StretchSheetPictureOverWideDialog(benchmark::State& state) {
    rt_host_reset_runtime();
    const ImageHandle background = rt_new_image(SHEET_WIDTH, SHEET_HEIGHT);
    rt_set_dest(background);
    rt_cls(0, rt_rgb(30, 40, 60));
    const ImageHandle dialog = rt_new_image(480, 400);
    rt_set_dest(dialog);
    for (auto _ : state) {
        rt_put_image(background);
        benchmark::DoNotOptimize(rt_point(dialog, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * 480 * 400);
}

void BM_BlendSheetPicture(benchmark::State& state) {
    rt_host_reset_runtime();
    const ImageHandle picture = striped_picture();
    const ImageHandle sheet = rt_new_image(SHEET_WIDTH, SHEET_HEIGHT);
    rt_set_dest(sheet);
    rt_cls(0, rt_rgb(10, 20, 30));
    for (auto _ : state) {
        rt_put_image(0, 0, picture);
        benchmark::DoNotOptimize(rt_point(sheet, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * SHEET_WIDTH * SHEET_HEIGHT);
}

}  // namespace

BENCHMARK(BM_PrintFullSheetOfText)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchSheetPictureOverWideDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendSheetPicture)->Unit(benchmark::kMicrosecond);
