#pragma once

#include <QString>

#include <stdexcept>

namespace orvane {

// Why an animation file could not be imported into the custom animations folder.
class AnimationImportError : public std::runtime_error
{
public:
    enum class Reason
    {
        InvalidName,         // the file name is empty, "." or "..", or holds a separator
        SourceUnreadable,    // not a local regular file, or it cannot be read
        DestinationNotAFile, // something other than a regular file has the name already
        WriteFailed,         // the copy could not be written or put in place
    };

    AnimationImportError(Reason reason, const QString& message)
        : std::runtime_error(message.toStdString())
        , reason_(reason)
    {}

    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

} // namespace orvane
