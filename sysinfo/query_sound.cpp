// The sound playback and capture devices sections.
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// Fills one playback record from the child container handed over for it. Each step pairs a
// property name with the field of the same name, and the method follows the field's type: Text for
// strings, UInt for the dw values, Int for the signed l values, Bool for the flags. The names are
// plain strings, so a misspelt one still compiles and shows up only at run time.
HRESULT ReadSoundDevice(DiagSoundDevice& d, IDxDiagContainer* child) {
    // The value of the chain below is dropped, so this named object must live past it to be asked
    // for the outcome.
    PropertyReads reads(child);
    reads.UInt(u"dwDevnode", d.dwDevnode)
        .Text(u"szGuidDeviceID", d.szGuidDeviceID)
        .Text(u"szHardwareID", d.szHardwareID)
        .Text(u"szRegKey", d.szRegKey)
        .Text(u"szManufacturerID", d.szManufacturerID)
        .Text(u"szProductID", d.szProductID)
        .Text(u"szDescription", d.szDescription)
        .Text(u"szDriverName", d.szDriverName)
        .Text(u"szDriverPath", d.szDriverPath)
        .Text(u"szDriverVersion", d.szDriverVersion)
        .Text(u"szDriverLanguageEnglish", d.szDriverLanguageEnglish)
        .Text(u"szDriverLanguageLocalized", d.szDriverLanguageLocalized)
        .Text(u"szDriverAttributes", d.szDriverAttributes)
        .Text(u"szDriverDateEnglish", d.szDriverDateEnglish)
        .Text(u"szDriverDateLocalized", d.szDriverDateLocalized)
        .Text(u"szOtherDrivers", d.szOtherDrivers)
        .Text(u"szProvider", d.szProvider)
        .Text(u"szType", d.szType)
        .Int(u"lNumBytes", d.lNumBytes)
        .Bool(u"bDriverBeta", d.bDriverBeta)
        .Bool(u"bDriverDebug", d.bDriverDebug)
        .Bool(u"bDriverSigned", d.bDriverSigned)
        .Bool(u"bDriverSignedValid", d.bDriverSignedValid)
        .Int(u"lAccelerationLevel", d.lAccelerationLevel)
        .Bool(u"bDefaultSoundPlayback", d.bDefaultSoundPlayback)
        .Bool(u"bDefaultVoicePlayback", d.bDefaultVoicePlayback)
        .Bool(u"bVoiceManager", d.bVoiceManager)
        .Bool(u"bEAX20Listener", d.bEAX20Listener)
        .Bool(u"bEAX20Source", d.bEAX20Source)
        .Bool(u"bI3DL2Listener", d.bI3DL2Listener)
        .Bool(u"bI3DL2Source", d.bI3DL2Source)
        .Bool(u"bZoomFX", d.bZoomFX)
        .UInt(u"dwFlags", d.dwFlags)
        .UInt(u"dwMinSecondarySampleRate", d.dwMinSecondarySampleRate)
        .UInt(u"dwMaxSecondarySampleRate", d.dwMaxSecondarySampleRate)
        .UInt(u"dwPrimaryBuffers", d.dwPrimaryBuffers)
        .UInt(u"dwMaxHwMixingAllBuffers", d.dwMaxHwMixingAllBuffers)
        .UInt(u"dwMaxHwMixingStaticBuffers", d.dwMaxHwMixingStaticBuffers)
        .UInt(u"dwMaxHwMixingStreamingBuffers", d.dwMaxHwMixingStreamingBuffers)
        .UInt(u"dwFreeHwMixingAllBuffers", d.dwFreeHwMixingAllBuffers)
        .UInt(u"dwFreeHwMixingStaticBuffers", d.dwFreeHwMixingStaticBuffers)
        .UInt(u"dwFreeHwMixingStreamingBuffers", d.dwFreeHwMixingStreamingBuffers)
        .UInt(u"dwMaxHw3DAllBuffers", d.dwMaxHw3DAllBuffers)
        .UInt(u"dwMaxHw3DStaticBuffers", d.dwMaxHw3DStaticBuffers)
        .UInt(u"dwMaxHw3DStreamingBuffers", d.dwMaxHw3DStreamingBuffers)
        .UInt(u"dwFreeHw3DAllBuffers", d.dwFreeHw3DAllBuffers)
        .UInt(u"dwFreeHw3DStaticBuffers", d.dwFreeHw3DStaticBuffers)
        .UInt(u"dwFreeHw3DStreamingBuffers", d.dwFreeHw3DStreamingBuffers)
        .UInt(u"dwTotalHwMemBytes", d.dwTotalHwMemBytes)
        .UInt(u"dwFreeHwMemBytes", d.dwFreeHwMemBytes)
        .UInt(u"dwMaxContigFreeHwMemBytes", d.dwMaxContigFreeHwMemBytes)
        .UInt(u"dwUnlockTransferRateHwBuffers", d.dwUnlockTransferRateHwBuffers)
        .UInt(u"dwPlayCpuOverheadSwBuffers", d.dwPlayCpuOverheadSwBuffers)
        .Text(u"szNotesLocalized", d.szNotesLocalized)
        .Text(u"szNotesEnglish", d.szNotesEnglish)
        .Text(u"szRegHelpText", d.szRegHelpText)
        .Text(u"szTestResultLocalized", d.szTestResultLocalized)
        .Text(u"szTestResultEnglish", d.szTestResultEnglish);
    // One status stands for the whole record: the caller learns that a read failed, not which
    // property it was.
    return reads.Result();
}

// Does for a capture device what ReadSoundDevice does for playback, with the same parameters so
// that ReadList can call either one per child. The record is shorter: 17 fields, with no hardware,
// registry or mixing values, and dwFormats besides.
HRESULT ReadCaptureDevice(DiagCaptureDevice& d, IDxDiagContainer* child) {
    // The temporary lives until the end of the full expression, so Result() is still called on a
    // live object.
    return PropertyReads(child)
        .Text(u"szDescription", d.szDescription)
        .Text(u"szGuidDeviceID", d.szGuidDeviceID)
        .Text(u"szDriverName", d.szDriverName)
        .Text(u"szDriverPath", d.szDriverPath)
        .Text(u"szDriverVersion", d.szDriverVersion)
        .Text(u"szDriverLanguageEnglish", d.szDriverLanguageEnglish)
        .Text(u"szDriverLanguageLocalized", d.szDriverLanguageLocalized)
        .Text(u"szDriverAttributes", d.szDriverAttributes)
        .Text(u"szDriverDateEnglish", d.szDriverDateEnglish)
        .Text(u"szDriverDateLocalized", d.szDriverDateLocalized)
        .Int(u"lNumBytes", d.lNumBytes)
        .Bool(u"bDriverBeta", d.bDriverBeta)
        .Bool(u"bDriverDebug", d.bDriverDebug)
        .Bool(u"bDefaultSoundRecording", d.bDefaultSoundRecording)
        .Bool(u"bDefaultVoiceRecording", d.bDefaultVoiceRecording)
        .UInt(u"dwFlags", d.dwFlags)
        .UInt(u"dwFormats", d.dwFormats)
        .Result();
}

}  // namespace

// Fills both lists from two sibling sections below DxDiag_DirectSound, playback first. The two
// pointers are dereferenced without a test, so the caller must pass real vectors.
HRESULT DiagInfo::QuerySoundDevices(std::vector<DiagSoundDevice*>* sound,
                                    std::vector<DiagCaptureDevice*>* capture) {
    // Tested before rootContainer is used; on this return neither list has been touched.
    if (!IsInitialized()) return E_INVALIDARG;
    // The capture list is read only when every playback device was read.
    const HRESULT hr = diag_frame::ReadList(
        rootContainer, u"DxDiag_DirectSound.DxDiag_SoundDevices", *sound, ReadSoundDevice);
    // A playback failure is handed on unchanged, and *capture keeps whatever it held before the
    // call.
    if (FAILED(hr)) return hr;
    // From here the capture status alone decides the result. A failure at this point still leaves
    // the playback records in *sound, so a failed call does not mean that both lists are empty.
    return diag_frame::ReadList(rootContainer, u"DxDiag_DirectSound.DxDiag_SoundCaptureDevices",
                                *capture, ReadCaptureDevice);
}
