#pragma once
// An event of an outside service (an ad, an ad network, the push service): any number of
// handlers, called in the order they were attached. A handler may attach or detach handlers
// while the event is being raised; the change applies from the next raise.

#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for detach (ids start at 1).
    int attach(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void detach(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void raise(Args... args) const {
        auto copy = handlers_;
        for (const auto& [id, handler] : copy)
            if (handler) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace eng
