#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// One method-level marker of a declared operation: a verb with its path template,
// "StaticHeader" with a name and a value, "Multipart" or "FormUrlEncoded". Names are
// compared exactly; markers of any other name are carried along and ignored.
struct MethodMetadata
{
    QString name;
    QStringList arguments;

    MethodMetadata(QString name, QStringList arguments = {})
        : name(std::move(name))
        , arguments(std::move(arguments))
    {}

    bool operator==(const MethodMetadata&) const = default;
};

} // namespace orvane
