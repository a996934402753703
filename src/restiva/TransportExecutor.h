#pragma once

#include "restiva/ApiExecutor.h"
#include "restiva/CallPlan.h"

#include "core/net/ReplyGuard.h"

#include <QNetworkAccessManager>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace orvane {

// Runs declared calls over HTTP: sorts the call's markers and parameters into a request,
// lets the request interceptors change it, sends it on the session, passes the answer
// through the response interceptors and decodes its JSON. It keeps no cache, retries
// nothing and leaves the judging of status codes to the response interceptors.
//
// Calls are started on the thread the session lives on; any number may run at once.
class TransportExecutor final : public ApiExecutor
{
public:
    // Answers of at least this many bytes are decoded on the thread pool.
    static constexpr qsizetype backgroundDecodingThreshold = 64 * 1024;

    // What one answer may take: JSON pages of a media library stay well under this (a page of
    // a hundred items with every field is about a megabyte), and a slow server still sends
    // them whole in time. A call past either fails with AnswerTooLarge or a time-out.
    static constexpr net::ReplyLimits defaultAnswerLimits{.maxBytes = qint64(32) * 1024 * 1024,
                                                          .deadline = std::chrono::seconds(120)};

    // `baseURL` is put in front of every path exactly as given.
    TransportExecutor(QString baseURL, std::shared_ptr<QNetworkAccessManager> session);

    // Bounds of the answers of the calls started from now on.
    void setAnswerLimits(net::ReplyLimits limits);
    net::ReplyLimits answerLimits() const;

    const QString& baseURL() const { return baseURL_; }
    const std::shared_ptr<QNetworkAccessManager>& session() const { return session_; }

    void addRequestInterceptor(RequestInterceptor interceptor) override;
    void addResponseInterceptor(ResponseInterceptor interceptor) override;
    void clearRequestInterceptors() override;
    void clearResponseInterceptors() override;

protected:
    QCoro::Task<std::any> executeAny(InvocationContext context, std::vector<AnyApiParameter> parameters,
                                     ResultDecoder decoder, std::stop_token stop) override;

private:
    QCoro::Task<std::any> sendRequest(CallPlan plan, const InvocationContext& context, ResultDecoder decoder,
                                      std::stop_token stop);
    QCoro::Task<std::any> sendMultipart(CallPlan plan, const InvocationContext& context,
                                        ResultDecoder decoder, std::stop_token stop);
    // Request interceptors, the network, the response interceptors and decoding.
    QCoro::Task<std::any> transmit(HttpRequest request, const InvocationContext& context,
                                   ResultDecoder decoder, std::stop_token stop);
    QCoro::Task<std::any> decode(QByteArray bytes, ResultDecoder decoder);

    std::vector<RequestInterceptor> requestInterceptors() const;
    std::vector<ResponseInterceptor> responseInterceptors() const;

    const QString baseURL_;
    const std::shared_ptr<QNetworkAccessManager> session_;
    // Guards the lists, so that a call's stage sees either the old or the new list whole, and
    // the answer limits.
    mutable std::mutex mutex_;
    std::vector<RequestInterceptor> requestInterceptors_;
    std::vector<ResponseInterceptor> responseInterceptors_;
    net::ReplyLimits answerLimits_ = defaultAnswerLimits;
};

} // namespace orvane
