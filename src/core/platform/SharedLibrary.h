#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace orvane {

// One shared library opened by name while the program runs, for a library only some paths
// need: a program that names it as a dependency has the dynamic loader map and relocate it
// (and everything it brings) before main(), used or not.
//
// Opened with its functions bound at once and its symbols kept out of the global scope, and
// never unmapped: closing drops this handle's reference, but threads the library started and
// pointers to its functions may outlive the owner, at exit above all.
class SharedLibrary
{
public:
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    // Why the library could not be opened (also logged); empty when it was.
    const QString& errorString() const { return error_; }

    // The library's function `name`, or nullptr when the library is not loaded or has none.
    template <typename Function>
    Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // For a function the caller cannot do without once the library has handed it anything:
    // a library without a function its headers declare is not one the program can use.
    template <typename Function>
    Function requiredFunction(const char* name) const
    {
        const auto found = function<Function>(name);
        if (!found) {
            std::fprintf(stderr, "%s has no %s\n", fileName_, name);
            std::abort();
        }
        return found;
    }

private:
    void* symbol(const char* name) const;

    const char* fileName_;
    void* handle_ = nullptr;
    QString error_;
};

// The real function behind a stand-in definition `Definition` of the same name, in the library
// `Library()` opens: looked up on its first call and kept in a static of its own (thread-safe,
// and afterwards a call costs one guard check). A function that can come first, before anything
// the library made, is looked up `IfOpened`: nullptr when the library could not be opened.
// Any other must be there, as requiredFunction() says.
enum class Lookup
{
    Required,
    IfOpened
};

template <const SharedLibrary& (*Library)(), auto Definition, Lookup How = Lookup::Required>
auto realFunction(const char* name)
{
    using Function = decltype(Definition);
    static const Function function = How == Lookup::Required
                                         ? Library().template requiredFunction<Function>(name)
                                         : Library().template function<Function>(name);
    return function;
}

} // namespace orvane
