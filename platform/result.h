#pragma once

// A value or an error, in the manner of std::expected. Our own, because the
// fuzzing compiler (clang 14) cannot use the standard library's <expected>.

#include <cassert>
#include <utility>
#include <variant>

namespace platform {

template<typename E>
struct Unexpected {
    E error;
};

template<typename E>
Unexpected<E> unexpected(E error) { return { std::move(error) }; }

template<typename T, typename E>
class Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Unexpected<E> error)
        : m_state(std::in_place_index<1>, std::move(error.error))
    {
    }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() { assert(has_value()); return std::get<0>(m_state); }
    const T& value() const { assert(has_value()); return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { assert(!has_value()); return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

}
