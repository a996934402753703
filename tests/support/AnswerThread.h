#pragma once

#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <functional>

namespace orvane::test {

// Sends a test facade's answers, in order, from a thread of its own named "http", as the
// real facades answer from their HTTP thread. An answer sent under a held key waits until
// the test releases that key, so a test decides the order in which answers arrive.
class AnswerThread
{
public:
    AnswerThread()
    {
        thread_.setObjectName(QStringLiteral("http"));
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~AnswerThread()
    {
        thread_.quit();
        thread_.wait();
    }
    AnswerThread(const AnswerThread&) = delete;
    AnswerThread& operator=(const AnswerThread&) = delete;

    void hold(const QString& key)
    {
        QMutexLocker lock(&mutex_);
        held_.insert(key);
    }
    // Sends a held answer now (or as soon as it is sent).
    void release(const QString& key)
    {
        std::function<void()> answer;
        {
            QMutexLocker lock(&mutex_);
            held_.remove(key);
            answer = pending_.take(key);
        }
        if (answer)
            QMetaObject::invokeMethod(&context_, answer);
    }

    void send(const QString& key, std::function<void()> answer)
    {
        {
            QMutexLocker lock(&mutex_);
            if (held_.contains(key)) {
                pending_.insert(key, std::move(answer));
                return;
            }
        }
        send(std::move(answer));
    }
    // Never held; also runs other work after every answer sent so far.
    void send(std::function<void()> answer) { QMetaObject::invokeMethod(&context_, std::move(answer)); }

private:
    QThread thread_;
    QObject context_;
    QMutex mutex_;
    QSet<QString> held_;
    QMap<QString, std::function<void()>> pending_;
};

} // namespace orvane::test
