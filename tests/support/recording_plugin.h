#pragma once
// A plug-in for tests: it records every call as "Method(arg, ...)" (the class's short name before
// it when asked) and answers the result questions from a table (unknown ones: false / none).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/platform_plugin.h"

namespace testsupport {

class RecordingPlugin : public engine::PlatformPlugin {
public:
    std::vector<std::string> calls;
    std::map<std::string, bool> bools;                         // by method
    std::map<std::string, std::optional<std::string>> texts;  // by method
    std::map<std::string, std::string> failures;              // by method: the error it raises
    bool withClass = false;

    // Installs a new one and returns it (owned by the installation).
    static RecordingPlugin* Install() {
        auto plugin = std::make_unique<RecordingPlugin>();
        RecordingPlugin* raw = plugin.get();
        engine::PlatformPlugin::Install(std::move(plugin));
        return raw;
    }

    engine::PluginStatus CallStatic(std::string_view className, std::string_view method, engine::PluginArgs args) override {
        return Record(className, method, args);
    }
    engine::PluginStatus CallStaticString(std::string_view className, std::string_view method, engine::PluginArgs args,
                                          std::optional<std::string>& result) override {
        engine::PluginStatus status = Record(className, method, args);
        auto it = texts.find(std::string(method));
        result = status.Ok() && it != texts.end() ? it->second : std::nullopt;
        return status;
    }
    engine::PluginStatus CallStaticBool(std::string_view className, std::string_view method, engine::PluginArgs args,
                                        bool& result) override {
        engine::PluginStatus status = Record(className, method, args);
        auto it = bools.find(std::string(method));
        result = status.Ok() && it != bools.end() && it->second;
        return status;
    }
    engine::PluginStatus CallActivityMethod(std::string_view method, engine::PluginArgs args) override {
        return Record("activity", method, args);
    }

    // The calls of one method, in order.
    int Count(const std::string& method) const {
        int n = 0;
        for (const auto& call : calls) n += call.rfind(method + "(", 0) == 0 || call.find("." + method + "(") != std::string::npos;
        return n;
    }

private:
    engine::PluginStatus Record(std::string_view className, std::string_view method, engine::PluginArgs args) {
        std::string call = withClass ? ShortName(className) + "." : "";
        call += std::string(method) + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) call += ", ";
            if (const auto* text = std::get_if<std::string>(&args[i]))
                call += *text;
            else if (const auto* number = std::get_if<int32_t>(&args[i]))
                call += std::to_string(*number);
            else
                call += std::get<bool>(args[i]) ? "true" : "false";
        }
        calls.push_back(call + ")");
        auto failure = failures.find(std::string(method));
        return failure == failures.end() ? engine::PluginStatus{} : engine::PluginStatus::Failed(failure->second);
    }
    static std::string ShortName(std::string_view className) {
        const size_t dot = className.rfind('.');
        return std::string(dot == std::string_view::npos ? className : className.substr(dot + 1));
    }
};

}  // namespace testsupport
