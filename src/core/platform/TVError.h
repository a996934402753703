#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

enum class ErrorSeverity
{
    info,
    warning,
    recoverable,
    critical,
};

enum class RecoveryAction
{
    retry,
    settings,
    dismiss,
    contact,
};

// What the user is shown about one failure. Views read the severity and the recovery
// action as numbers in the order of their cases; no recovery action reads as -1.
struct TVError
{
    Q_GADGET
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(int severity READ severityValue)
    Q_PROPERTY(QString context MEMBER context)
    Q_PROPERTY(int recoveryAction READ recoveryActionValue)

public:
    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    ErrorSeverity severity = ErrorSeverity::warning;
    QString context;
    std::optional<RecoveryAction> recoveryAction;

    QString idText() const { return id.toString(QUuid::WithoutBraces); }
    int severityValue() const { return int(severity); }
    int recoveryActionValue() const { return recoveryAction ? int(*recoveryAction) : -1; }

    friend bool operator==(const TVError&, const TVError&) = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::TVError)
