#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

namespace orvane {

// The route value that opens the settings list ("setting") or one settings detail page
// ("setting.video" and the like). Every value gets its own id, so two values made for the
// same path are different routes; a value equals only its copies.
struct SettingPageArgs
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)

public:
    SettingPageArgs() = default;
    explicit SettingPageArgs(QString path);

    QUuid id = QUuid::createUuid();
    QString path;

    friend bool operator==(const SettingPageArgs&, const SettingPageArgs&) = default;
};

// Feeds the id, then the path.
size_t qHash(const SettingPageArgs& args, size_t seed = 0);

} // namespace orvane

template <>
struct std::hash<orvane::SettingPageArgs>
{
    size_t operator()(const orvane::SettingPageArgs& args) const { return orvane::qHash(args); }
};
