#pragma once

#include <pluginterfaces/base/ipluginbase.h>

namespace vorlen
{

// Creates the framework's audio component of class `cid` and hands out, in its place, an object
// that passes every call on to it but checks a component state before the framework reads it.
// The framework ends a state with private data of its own: the bytes, their count as a 64-bit
// little-endian number and "JUCEPrivateData", with 8 zero bytes between the plug-in's blob and
// the private data. It trusts that count, so a state whose count claims more bytes than the state
// holds makes it read outside it; such a state is refused and the plug-in stays as it was.
Steinberg::tresult createCheckedComponent (Steinberg::IPluginFactory& framework, Steinberg::FIDString cid,
                                           Steinberg::FIDString requested, void** obj);

} // namespace vorlen
