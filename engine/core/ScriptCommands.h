#pragma once
// Commands that subsystems add to the headless runner's script language ("network off",
// "ads C rewardedVideo ready"). The runner looks a line's first word up here after its own commands,
// and its --help lists these beside its own.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Engine;

class ScriptCommands {
public:
    // args are the words after the command; returns false and fills error when the line is wrong
    // or a check fails. output lines are printed by the runner.
    using Command = std::function<bool(Engine& engine, const std::vector<std::string>& args,
                                       std::string& error, std::vector<std::string>& output)>;
    struct Entry {
        std::string usage;    // the command with its arguments: "network off|wifi|carrier"
        std::string summary;  // one line on what it does, for --help
        Command run;
    };

    static ScriptCommands& get();
    void add(const std::string& name, std::string usage, std::string summary, Command command) {
        commands_[name] = Entry{std::move(usage), std::move(summary), std::move(command)};
    }
    const Entry* find(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Entry>& all() const { return commands_; }

private:
    std::map<std::string, Entry> commands_;
};

inline ScriptCommands& ScriptCommands::get() {
    static ScriptCommands c;
    return c;
}

}  // namespace eng
