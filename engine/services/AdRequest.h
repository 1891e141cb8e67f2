#pragma once
// What the game asks of ad network A with each load: test devices, keywords, whether the request
// is child-directed, and extra key-value pairs. Built with a builder, as the network's own:
//
//   AdRequest r = AdRequest::Builder().addTestDevice(AdRequest::kEmulator).addKeyword("game")
//                     .tagForChildDirectedTreatment(false).addExtra("color_bg", "9B30FF").build();

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AdRequest {
public:
    // The network's name for the emulator among test devices.
    static constexpr std::string_view kEmulator = "SIMULATOR";

    class Builder;

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    // Unset unless the request was tagged either way.
    std::optional<bool> childDirected() const { return childDirected_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }

    // Empty when the network would take the request; else why it refuses it. A test device is
    // the emulator's name or a device id of 32 hexadecimal digits; keywords and extra keys are
    // non-empty.
    std::string validate() const;

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    std::optional<bool> childDirected_;
    friend class Builder;
    std::map<std::string, std::string> extras_;
};

class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string_view id);
    Builder& addKeyword(std::string_view keyword);
    Builder& tagForChildDirectedTreatment(bool childDirected);
    Builder& addExtra(std::string_view key, std::string_view value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace eng
