#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <array>
#include <exception>
#include <optional>

namespace orvane {

// The kind of device a peer runs on, as its TXT record names it.
enum class ServicePlatform
{
    macOS,
    iOS,
    windows,
    // "linux" alone is a macro GCC predefines.
    linux_,
    android,
    unknown,
};

inline constexpr std::array<ServicePlatform, 6> allServicePlatforms{
    ServicePlatform::macOS,  ServicePlatform::iOS,     ServicePlatform::windows,
    ServicePlatform::linux_, ServicePlatform::android, ServicePlatform::unknown,
};

QString rawValue(ServicePlatform platform);
// The case whose raw value is exactly `raw` (case-sensitive), or nothing.
std::optional<ServicePlatform> servicePlatformFromRaw(const QString& raw);
// The symbol a service row shows for the platform.
QString iconName(ServicePlatform platform);

// How far the connection to a peer has got. Two failed states are equal only with equal texts.
struct ServiceConnectionState
{
    enum class Kind
    {
        disconnected,
        connecting,
        connected,
        failed,
    };

    Kind kind = Kind::disconnected;
    QString message; // failed only

    static ServiceConnectionState disconnected() { return {}; }
    static ServiceConnectionState connecting() { return {Kind::connecting, {}}; }
    static ServiceConnectionState connected() { return {Kind::connected, {}}; }
    static ServiceConnectionState failed(QString message) { return {Kind::failed, std::move(message)}; }

    friend bool operator==(const ServiceConnectionState&, const ServiceConnectionState&) = default;
};

// The peer client's own errors.
class NetworkError : public std::exception
{
public:
    enum Code
    {
        notConnected,
        cancelled,
        timeout,
        invalidEndpoint,
    };

    explicit NetworkError(Code code);

    Code code() const { return code_; }
    // As the log writes it, in every language: a view shows it through the catalogue
    // (qsTranslate("Orvane", description)).
    QString errorDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

    friend bool operator==(const NetworkError& a, const NetworkError& b) { return a.code_ == b.code_; }

private:
    Code code_;
    QByteArray what_;
};

// A failure the system reported for a socket or a DNS-SD call, with the system's own text.
class PeerLinkError : public std::exception
{
public:
    explicit PeerLinkError(QString description)
        : description_(std::move(description))
        , what_(description_.toUtf8())
    {}

    const QString& errorDescription() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString description_;
    QByteArray what_;
};

// The text a failed peer-link operation shows the user: the error's own description.
QString describeFailure(std::exception_ptr failure);

enum class KeepAliveError
{
    timeout,
    sendFailed,
};

QString errorDescription(KeepAliveError error);

enum class KeepAliveState
{
    alive,
    timeout,
};

// A DNS-SD TXT record as it travels: a run of strings, each preceded by its length byte.
class TxtRecord
{
public:
    TxtRecord() = default;
    static TxtRecord fromWire(const QByteArray& bytes);
    static TxtRecord fromEntries(const QList<QByteArray>& entries);
    QByteArray toWire() const;

    // The UTF-8 text stored under `key` (case-insensitive, as DNS-SD keys are): nothing for a
    // missing key, a key without "=", or a value that is not UTF-8.
    std::optional<QString> text(const QByteArray& key) const;

    const QList<QByteArray>& entries() const { return entries_; }

private:
    QList<QByteArray> entries_;
};

// Where a found peer is: the browse result's name, type, domain and interface, and once
// resolved its host, addresses and port. A peer may be found at several addresses (IPv4 and
// IPv6, more than one interface) of which only some reach it from here: all are kept, in the
// order found.
struct ServiceEndpoint
{
    QString name;
    QString type;
    QString domain;
    quint32 interfaceIndex = 0;
    QString host;
    QList<QHostAddress> addresses;
    quint16 port = 0;

    // More than a box has (both families on two or three interfaces): a responder on the
    // network that announces address after address for one host gets no more kept or tried.
    static constexpr qsizetype maxAddresses = 8;

    bool isResolved() const { return port != 0 && !addresses.isEmpty(); }
};

// One entry of a published result set: a service and, once resolved, its TXT record.
struct BrowseResult
{
    ServiceEndpoint endpoint;
    std::optional<TxtRecord> txtRecord;
};

// One other installation found on the local network.
struct BonjourServiceModel
{
    BonjourServiceModel(QString name, ServiceEndpoint endpoint, const std::optional<TxtRecord>& txtRecord);

    QUuid id;
    QString name;
    ServiceEndpoint endpoint;
    std::optional<QString> version;
    std::optional<QString> note;
    ServicePlatform platform = ServicePlatform::unknown;
    ServiceConnectionState connectionState;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::BrowseResult)
