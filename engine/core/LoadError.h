#pragma once
// The one error shape of every reader of data files and outside input (scenes,
// prefabs, animation data, input timelines, downloaded documents): which file,
// where in it, and why. Readers hand it back in a LoadResult; inside a reader
// it may be thrown and caught at the reader's edge.
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vantage {

struct LoadError : std::runtime_error {
    // `place` is a JSON pointer ("/objects/3/name"), "line N" for text formats,
    // or empty for the file as a whole.
    LoadError(std::string file_, std::string place_, std::string reason_)
        : std::runtime_error(file_ + ": " + (place_.empty() ? "/" : place_) + ": " + reason_),
          file(std::move(file_)),
          place(std::move(place_)),
          reason(std::move(reason_)) {}
    std::string file, place, reason;
};

// A value read from a file, or the error that stopped the reader. Every loader
// returns one and every caller checks it the same way:
//
//   auto scene = SceneLoader::readJsonFile(path);
//   if (!scene) { Log::error(scene.error().what()); return fallback; }
//   use(*scene);
//
// value() on an error throws that error, so code that is itself a reader can
// simply pass it on.
template <typename T>
class [[nodiscard]] LoadResult {
public:
    LoadResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    LoadResult(LoadError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        check();
        return std::get<0>(state_);
    }
    const T& value() const& {
        check();
        return std::get<0>(state_);
    }
    T value() && {
        check();
        return std::move(std::get<0>(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only on failure.
    const LoadError& error() const { return std::get<1>(state_); }

private:
    void check() const {
        if (!ok()) throw std::get<1>(state_);
    }
    std::variant<T, LoadError> state_;
};

template <>
class [[nodiscard]] LoadResult<void> {
public:
    LoadResult() = default;
    LoadResult(LoadError error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    void value() const {
        if (error_) throw *error_;
    }
    const LoadError& error() const { return *error_; }

private:
    std::optional<LoadError> error_;
};

// Runs a reader that throws LoadError and hands back its result or its error.
template <typename F>
auto catchLoadError(F&& read) -> LoadResult<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<R>) {
            read();
            return {};
        } else {
            return LoadResult<R>(read());
        }
    } catch (const LoadError& e) {
        return e;
    }
}

}  // namespace vantage
