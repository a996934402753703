#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace orvane::test {

// Collects the warnings Qt writes while it lives (script errors of QML among them), and
// passes every message on as before.
class QmlWarnings
{
public:
    QmlWarnings()
    {
        current() = this;
        previous_ = qInstallMessageHandler(&handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }

    QStringList all() const
    {
        QMutexLocker lock(&mutex_);
        return messages_;
    }

private:
    static QmlWarnings*& current()
    {
        static QmlWarnings* instance = nullptr;
        return instance;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (QmlWarnings* self = current(); self && type == QtWarningMsg) {
            QMutexLocker lock(&self->mutex_);
            self->messages_.append(message);
        }
        if (QmlWarnings* self = current(); self && self->previous_)
            self->previous_(type, context, message);
    }

    mutable QMutex mutex_;
    QStringList messages_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace orvane::test
