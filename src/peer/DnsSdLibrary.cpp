// Avahi's DNS-SD library is opened the first time a peer is looked for or this installation is
// offered to peers, not when the program starts.
//
// Neither happens before the first frame (the peer list is browsed when its sheet opens, and
// the listener is off until the viewer lets peers in), yet a program that names the library as
// a dependency has it and Avahi's client libraries mapped and relocated before main(). These
// definitions stand in for the DNS-SD functions the discovery uses; the program links them
// instead of the library, and each one forwards to the real function, looked up once.
//
// Only the calls that start an operation can come first: the others take the reference one of
// them made. A library that cannot be opened starts nothing and answers with an error, as a
// missing daemon does; a reference function unresolved means a library without a function its
// headers declare, which nothing can survive.

#include "core/platform/SharedLibrary.h"

#include <dns_sd.h>

namespace {

using orvane::SharedLibrary;

const SharedLibrary& libdnssd()
{
    static const SharedLibrary library("libdns_sd.so.1");
    return library;
}

// The real counterpart of one of the definitions below, looked up on its first call and kept in
// a static of its own: thread-safe, and afterwards a call costs one guard check.
template <auto Definition>
auto libdnssdFunction(const char* name)
{
    static const auto function = libdnssd().requiredFunction<decltype(Definition)>(name);
    return function;
}

// The same for a call that starts an operation: nullptr when the library could not be opened.
template <auto Definition>
auto libdnssdFunctionIfOpened(const char* name)
{
    static const auto function = libdnssd().function<decltype(Definition)>(name);
    return function;
}

} // namespace

extern "C" {

DNSServiceErrorType DNSSD_API DNSServiceBrowse(DNSServiceRef* ref, DNSServiceFlags flags,
                                               uint32_t interfaceIndex, const char* type, const char* domain,
                                               DNSServiceBrowseReply reply, void* context)
{
    const auto real = libdnssdFunctionIfOpened<&DNSServiceBrowse>("DNSServiceBrowse");
    return real ? real(ref, flags, interfaceIndex, type, domain, reply, context) : kDNSServiceErr_Unknown;
}

DNSServiceErrorType DNSSD_API DNSServiceResolve(DNSServiceRef* ref, DNSServiceFlags flags,
                                                uint32_t interfaceIndex, const char* name, const char* type,
                                                const char* domain, DNSServiceResolveReply reply,
                                                void* context)
{
    const auto real = libdnssdFunctionIfOpened<&DNSServiceResolve>("DNSServiceResolve");
    return real ? real(ref, flags, interfaceIndex, name, type, domain, reply, context)
                : kDNSServiceErr_Unknown;
}

DNSServiceErrorType DNSSD_API DNSServiceQueryRecord(DNSServiceRef* ref, DNSServiceFlags flags,
                                                    uint32_t interfaceIndex, const char* fullName,
                                                    uint16_t recordType, uint16_t recordClass,
                                                    DNSServiceQueryRecordReply reply, void* context)
{
    const auto real = libdnssdFunctionIfOpened<&DNSServiceQueryRecord>("DNSServiceQueryRecord");
    return real ? real(ref, flags, interfaceIndex, fullName, recordType, recordClass, reply, context)
                : kDNSServiceErr_Unknown;
}

DNSServiceErrorType DNSSD_API DNSServiceRegister(DNSServiceRef* ref, DNSServiceFlags flags,
                                                 uint32_t interfaceIndex, const char* name, const char* type,
                                                 const char* domain, const char* host, uint16_t port,
                                                 uint16_t txtLength, const void* txtRecord,
                                                 DNSServiceRegisterReply reply, void* context)
{
    const auto real = libdnssdFunctionIfOpened<&DNSServiceRegister>("DNSServiceRegister");
    return real ? real(ref, flags, interfaceIndex, name, type, domain, host, port, txtLength, txtRecord,
                       reply, context)
                : kDNSServiceErr_Unknown;
}

int DNSSD_API DNSServiceRefSockFD(DNSServiceRef ref)
{
    return libdnssdFunction<&DNSServiceRefSockFD>("DNSServiceRefSockFD")(ref);
}

DNSServiceErrorType DNSSD_API DNSServiceProcessResult(DNSServiceRef ref)
{
    return libdnssdFunction<&DNSServiceProcessResult>("DNSServiceProcessResult")(ref);
}

void DNSSD_API DNSServiceRefDeallocate(DNSServiceRef ref)
{
    libdnssdFunction<&DNSServiceRefDeallocate>("DNSServiceRefDeallocate")(ref);
}

} // extern "C"
