#pragma once

#include "restiva/MethodMetadata.h"

#include <QString>

#include <optional>
#include <typeindex>
#include <vector>

namespace orvane {

// What the executor and every interceptor know about one call.
class InvocationContext
{
public:
    struct HttpInfo
    {
        QString method;
        QString path;
        bool operator==(const HttpInfo&) const = default;
    };

    InvocationContext(QString methodName, std::type_index returnType, std::vector<MethodMetadata> metadata)
        : methodName_(std::move(methodName))
        , returnType_(returnType)
        , metadata_(std::move(metadata))
    {}

    // The declared operation's base name.
    const QString& methodName() const { return methodName_; }
    // The operation's declared result type.
    std::type_index returnType() const { return returnType_; }
    // The operation's markers in written order.
    const std::vector<MethodMetadata>& metadata() const { return metadata_; }

    // The first verb marker ("PATCH" included) with its path, or nothing without one.
    std::optional<HttpInfo> httpInfo() const;

private:
    QString methodName_;
    std::type_index returnType_;
    std::vector<MethodMetadata> metadata_;
};

} // namespace orvane
