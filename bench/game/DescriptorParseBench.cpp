// Reading a promotion descriptor of 50 apps into the page's list, against the JSON reader's bare
// parse of the same text: the difference is what the checks and the copy into the list cost.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/promo/InHouseHandler.h"

namespace {

std::string descriptorOf50() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 50; ++i)
        list.push_back({{"AppTitle", "Promoted app number " + std::to_string(i)},
                        {"IconUrl", "https://promo.example.com/seachase/icons/app" + std::to_string(i) + ".png"},
                        {"Id", "com.example.promoted.app" + std::to_string(i)}});
    nlohmann::json doc = {{"Version", 12}, {"AppsList-Android", list}, {"AppsList-iOS", list}};
    return doc.dump(2);
}

void BM_DescriptorParse(benchmark::State& state) {
    const std::string text = descriptorOf50();
    for (auto _ : state) {
        auto desc = game::InHouseHandler::parseResponse(text);
        benchmark::DoNotOptimize(desc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DescriptorParse);

// Baseline: the same text parsed into a tree and nothing more.
void BM_DescriptorParseBare(benchmark::State& state) {
    const std::string text = descriptorOf50();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DescriptorParseBare);

}  // namespace
