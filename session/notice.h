#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace vexa {

namespace detail {

// What a subscription needs of the notice it came from: to be taken off it.
class NoticeList {
public:
    virtual ~NoticeList() = default;
    virtual void Drop(std::uint64_t id) = 0;
};

} // namespace detail

// A handler's place on a notice for as long as this object lives. It may end at any time, also
// from inside a handler of the same notice, and it may outlive the notice.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::NoticeList> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (const auto list = list_.lock(); list && id_ != 0) {
            list->Drop(id_);
        }
        list_.reset();
        id_ = 0;
    }

private:
    std::weak_ptr<detail::NoticeList> list_;
    std::uint64_t id_ = 0;
};

// Something a session tells whoever listens: each handler in the order it subscribed. A handler
// may subscribe or cancel others or itself while the notice is told; one that subscribes then
// hears the next telling, one cancelled is not called again.
template <class... Args> class Notice {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = list_->nextId++;
        list_->entries.push_back({id, std::move(handler)});
        return Subscription(list_, id);
    }

    void operator()(Args... args) const {
        // Kept alive by the telling: a handler may end the notice's owner.
        const std::shared_ptr<List> list = list_;
        Telling telling(*list);
        const std::size_t count = list->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Entries neither move nor go while a telling runs: a handler that cancels itself
            // is only marked and lives until its call returns.
            const Entry& entry = list->entries[i];
            if (entry.live) {
                entry.handler(args...);
            }
        }
    }

    bool Empty() const {
        for (const Entry& entry : list_->entries) {
            if (entry.live) {
                return false;
            }
        }
        return true;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool live = true;
    };
    struct List : detail::NoticeList {
        std::deque<Entry> entries;
        std::uint64_t nextId = 1;
        int tellings = 0;

        void Drop(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id) {
                    // A handler being called is kept until the telling ends.
                    if (tellings > 0) {
                        it->live = false;
                    } else {
                        entries.erase(it);
                    }
                    return;
                }
            }
        }
        void Sweep() {
            std::erase_if(entries, [](const Entry& entry) { return !entry.live; });
        }
    };
    struct Telling {
        explicit Telling(List& told) : list(told) { ++list.tellings; }
        ~Telling() {
            if (--list.tellings == 0) {
                list.Sweep();
            }
        }
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;
        List& list;
    };

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

} // namespace vexa
