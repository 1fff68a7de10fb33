#pragma once
// Events for QueueEvent made without the heap once warmed up: MakeEvent<T>(args...) is make_shared<T> whose
// blocks go back to a free list of their size when the last holder lets go, so the game keeps reusing the few
// events it has in flight. The lists are shared by all threads (senders may be on any thread) and never shrink:
// they hold at most as many blocks as were ever in flight at once.

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace game {

namespace detail {

template <std::size_t Size, std::size_t Align> class EventBlocks {
public:
    static void* Take() {
        State& s = Get();
        {
            const std::lock_guard guard(s.lock);
            if (Node* node = s.free) {
                s.free = node->next;
                return node;
            }
        }
        return ::operator new(Size, std::align_val_t {Align});
    }

    static void Give(void* block) {
        State& s = Get();
        const std::lock_guard guard(s.lock);
        s.free = ::new (block) Node {s.free};
    }

private:
    static_assert(Size >= sizeof(void*), "a free block holds the link to the next");
    struct Node {
        Node* next;
    };
    struct State {
        std::mutex lock;
        Node* free = nullptr;
    };
    static State& Get() {
        static State state;
        return state;
    }
};

template <class T> struct EventAllocator {
    using value_type = T;
    EventAllocator() = default;
    template <class U> EventAllocator(const EventAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(EventBlocks<sizeof(T), alignof(T)>::Take());
    }
    void deallocate(T* block, std::size_t n) {
        if (n != 1) return std::allocator<T>().deallocate(block, n);
        EventBlocks<sizeof(T), alignof(T)>::Give(block);
    }
    template <class U> bool operator==(const EventAllocator<U>&) const { return true; }
};

}  // namespace detail

template <class T, class... Args> std::shared_ptr<T> MakeEvent(Args&&... args) {
    return std::allocate_shared<T>(detail::EventAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace game
