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

using orvane::Lookup;
using orvane::realFunction;
using orvane::SharedLibrary;

const SharedLibrary& libdnssd()
{
    static const SharedLibrary library("libdns_sd.so.1");
    return library;
}

} // namespace

extern "C" {

DNSServiceErrorType DNSSD_API DNSServiceBrowse(DNSServiceRef* ref, DNSServiceFlags flags,
                                               uint32_t interfaceIndex, const char* type, const char* domain,
                                               DNSServiceBrowseReply reply, void* context)
{
    const auto real = realFunction<libdnssd, &DNSServiceBrowse, Lookup::IfOpened>("DNSServiceBrowse");
    return real ? real(ref, flags, interfaceIndex, type, domain, reply, context) : kDNSServiceErr_Unknown;
}

DNSServiceErrorType DNSSD_API DNSServiceResolve(DNSServiceRef* ref, DNSServiceFlags flags,
                                                uint32_t interfaceIndex, const char* name, const char* type,
                                                const char* domain, DNSServiceResolveReply reply,
                                                void* context)
{
    const auto real = realFunction<libdnssd, &DNSServiceResolve, Lookup::IfOpened>("DNSServiceResolve");
    return real ? real(ref, flags, interfaceIndex, name, type, domain, reply, context)
                : kDNSServiceErr_Unknown;
}

DNSServiceErrorType DNSSD_API DNSServiceQueryRecord(DNSServiceRef* ref, DNSServiceFlags flags,
                                                    uint32_t interfaceIndex, const char* fullName,
                                                    uint16_t recordType, uint16_t recordClass,
                                                    DNSServiceQueryRecordReply reply, void* context)
{
    const auto real =
        realFunction<libdnssd, &DNSServiceQueryRecord, Lookup::IfOpened>("DNSServiceQueryRecord");
    return real ? real(ref, flags, interfaceIndex, fullName, recordType, recordClass, reply, context)
                : kDNSServiceErr_Unknown;
}

DNSServiceErrorType DNSSD_API DNSServiceRegister(DNSServiceRef* ref, DNSServiceFlags flags,
                                                 uint32_t interfaceIndex, const char* name, const char* type,
                                                 const char* domain, const char* host, uint16_t port,
                                                 uint16_t txtLength, const void* txtRecord,
                                                 DNSServiceRegisterReply reply, void* context)
{
    const auto real = realFunction<libdnssd, &DNSServiceRegister, Lookup::IfOpened>("DNSServiceRegister");
    return real ? real(ref, flags, interfaceIndex, name, type, domain, host, port, txtLength, txtRecord,
                       reply, context)
                : kDNSServiceErr_Unknown;
}

int DNSSD_API DNSServiceRefSockFD(DNSServiceRef ref)
{
    return realFunction<libdnssd, &DNSServiceRefSockFD>("DNSServiceRefSockFD")(ref);
}

DNSServiceErrorType DNSSD_API DNSServiceProcessResult(DNSServiceRef ref)
{
    return realFunction<libdnssd, &DNSServiceProcessResult>("DNSServiceProcessResult")(ref);
}

void DNSSD_API DNSServiceRefDeallocate(DNSServiceRef ref)
{
    realFunction<libdnssd, &DNSServiceRefDeallocate>("DNSServiceRefDeallocate")(ref);
}

} // extern "C"
