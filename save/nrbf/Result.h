#pragma once
// What reading outside bytes gives back: the value, or the first problem found and where it was.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace nrbf {

struct Error {
    std::size_t offset = 0;   // byte offset in the stream where the problem was found
    std::string message;

    std::string ToString() const { return "at byte " + std::to_string(offset) + ": " + message; }
};

template <class T> class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() { return std::get<0>(m_state); }
    const T& Value() const { return std::get<0>(m_state); }
    const Error& GetError() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// Thrown inside the readers and turned into an Error by the public decode functions, which never let it out.
struct DecodeFailure {
    Error error;
};

[[noreturn]] inline void Fail(std::size_t offset, std::string message) {
    throw DecodeFailure {Error {offset, std::move(message)}};
}

}  // namespace nrbf
