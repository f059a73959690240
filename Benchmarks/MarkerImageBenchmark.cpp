// The full set of basic marker images: drawn into an empty persistent cache
// (the first launch under a style version), drawn again over a filled disk
// cache with memory empty (every later launch), and every stored image read
// back from disk by a fresh creator (the style's and the list's lookups).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Platform/ImageCache/ImageCache.h"
#include "Platform/UI/Drawing/Image.h"

namespace {

namespace fs = std::filesystem;

// A cache folder of its own under the temporary folder, removed afterwards.
// Without an application object the assets are not found beside the
// executable by themselves, so the folder is named here.
class BenchCacheFolder {
public:
    BenchCacheFolder() : path_(fs::temp_directory_path() / ("kestrova-marker-bench-" + std::to_string(getpid()))) {
        ui::Image::setResourceFolder(fs::read_symlink("/proc/self/exe").parent_path() / "Resources");
        fs::remove_all(path_);
        platform::ImageCache::shared().setDiskFolder(path_);
    }
    ~BenchCacheFolder() {
        platform::ImageCache::shared().setDiskFolder(platform::ImageCache::defaultFolder());
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    void empty() {
        platform::ImageCache::shared().clearMemory();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

private:
    fs::path path_;
};

void BM_MarkerImagesCold(benchmark::State& state) {
    BenchCacheFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder.empty();
        auto creator = VizStyleImageCreator::create();
        state.ResumeTiming();
        creator->createStartupBasicImages(nullptr);
        creator->createAllBasicImages(nullptr);
    }
}
BENCHMARK(BM_MarkerImagesCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarkerImagesFromDiskCache(benchmark::State& state) {
    BenchCacheFolder folder;
    VizStyleImageCreator::create()->createAllBasicImages(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        platform::ImageCache::shared().clearMemory();
        auto creator = VizStyleImageCreator::create();
        state.ResumeTiming();
        creator->createStartupBasicImages(nullptr);
        creator->createAllBasicImages(nullptr);
    }
}
BENCHMARK(BM_MarkerImagesFromDiskCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarkerImageLookupsFromDisk(benchmark::State& state) {
    BenchCacheFolder folder;
    VizStyleImageCreator::create()->createAllBasicImages(nullptr);
    std::vector<std::vector<StyleImageOption>> requests;
    for (auto category : allDomainCategories()) {
        for (const auto& filter : FilterType::highlightFilters()) {
            requests.push_back(VizImageStyle::haloCircleCategory(category, filter).options());
            requests.push_back(VizImageStyle::haloCircleCategoryWithIcon(category, filter).options());
            requests.push_back(VizImageStyle::haloCircleCategorySelected(category, filter).options());
            requests.push_back(VizImageStyle::listCategoryIcon(category, filter).options());
            requests.push_back(VizImageStyle::listCategoryIconSelected(category, filter).options());
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        platform::ImageCache::shared().clearMemory();
        auto creator = VizStyleImageCreator::create();
        state.ResumeTiming();
        for (const auto& options : requests) benchmark::DoNotOptimize(creator->image(options));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(requests.size()));
}
BENCHMARK(BM_MarkerImageLookupsFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
