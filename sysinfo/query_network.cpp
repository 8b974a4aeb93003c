// The network section: the DirectPlay record and its four lists.
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// Fills the section's own properties and none of its lists. It is called directly by
// QueryNetworkInfo, not by ReadList, and takes the container first, unlike the callbacks below.
HRESULT ReadNetworkFields(IDxDiagContainer* section, DiagNetworkInfo& n) {
    return PropertyReads(section)
        .Text(u"szNetworkNotesLocalized", n.szNetworkNotesLocalized)
        .Text(u"szNetworkNotesEnglish", n.szNetworkNotesEnglish)
        .Text(u"szRegHelpText", n.szRegHelpText)
        .Text(u"szTestResultLocalized", n.szTestResultLocalized)
        .Text(u"szTestResultEnglish", n.szTestResultEnglish)
        .Text(u"szVoiceWizardFullDuplexTestLocalized", n.szVoiceWizardFullDuplexTestLocalized)
        .Text(u"szVoiceWizardHalfDuplexTestLocalized", n.szVoiceWizardHalfDuplexTestLocalized)
        .Text(u"szVoiceWizardMicTestLocalized", n.szVoiceWizardMicTestLocalized)
        .Text(u"szVoiceWizardFullDuplexTestEnglish", n.szVoiceWizardFullDuplexTestEnglish)
        .Text(u"szVoiceWizardHalfDuplexTestEnglish", n.szVoiceWizardHalfDuplexTestEnglish)
        .Text(u"szVoiceWizardMicTestEnglish", n.szVoiceWizardMicTestEnglish)
        .Result();
}

// An application has separate file, path and version properties for its executable and its
// launcher; keep the two sets apart when editing. The problem and missing-file flags are copied
// from the container, not worked out from those paths.
HRESULT ReadApp(DiagNetworkApp& a, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szName", a.szName)
        .Text(u"szGuid", a.szGuid)
        .Text(u"szExeFile", a.szExeFile)
        .Text(u"szExePath", a.szExePath)
        .Text(u"szExeVersionLocalized", a.szExeVersionLocalized)
        .Text(u"szExeVersionEnglish", a.szExeVersionEnglish)
        .Text(u"szLauncherFile", a.szLauncherFile)
        .Text(u"szLauncherPath", a.szLauncherPath)
        .Text(u"szLauncherVersionLocalized", a.szLauncherVersionLocalized)
        .Text(u"szLauncherVersionEnglish", a.szLauncherVersionEnglish)
        .Bool(u"bRegistryOK", a.bRegistryOK)
        .Bool(u"bProblem", a.bProblem)
        .Bool(u"bFileMissing", a.bFileMissing)
        .UInt(u"dwDXVer", a.dwDXVer)
        .Result();
}

// Close to ReadApp, but with localized and English names, a single file and path, and an added
// installed flag. The flag is only recorded: a provider marked as not installed is still read in
// full.
HRESULT ReadServiceProvider(DiagServiceProvider& s, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szNameLocalized", s.szNameLocalized)
        .Text(u"szNameEnglish", s.szNameEnglish)
        .Text(u"szGuid", s.szGuid)
        .Text(u"szFile", s.szFile)
        .Text(u"szPath", s.szPath)
        .Text(u"szVersionLocalized", s.szVersionLocalized)
        .Text(u"szVersionEnglish", s.szVersionEnglish)
        .Bool(u"bRegistryOK", s.bRegistryOK)
        .Bool(u"bProblem", s.bProblem)
        .Bool(u"bFileMissing", s.bFileMissing)
        .Bool(u"bInstalled", s.bInstalled)
        .UInt(u"dwDXVer", s.dwDXVer)
        .Result();
}

// The provider name is stored as text in both languages. Nothing here links the adapter to an
// entry in the service provider list.
HRESULT ReadAdapter(DiagNetworkAdapter& a, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szAdapterName", a.szAdapterName)
        .Text(u"szSPNameEnglish", a.szSPNameEnglish)
        .Text(u"szSPNameLocalized", a.szSPNameLocalized)
        .Text(u"szGuid", a.szGuid)
        .UInt(u"dwFlags", a.dwFlags)
        .Result();
}

// dwFlags is stored as it arrives, without being interpreted.
HRESULT ReadVoiceCodec(DiagVoiceCodec& c, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szName", c.szName)
        .Text(u"szGuid", c.szGuid)
        .Text(u"szDescription", c.szDescription)
        .UInt(u"dwFlags", c.dwFlags)
        .UInt(u"dwMaxBitsPerSecond", c.dwMaxBitsPerSecond)
        .Result();
}

}  // namespace

// One record gathers the section's properties and four lists, read in the order applications,
// service providers, adapters, voice codecs. *info must be initialized on entry, because its old
// value is passed to FreeNetworkInfo. After that the new record belongs in *info on success and
// failure alike, so a failing result can still come with usable parts.
HRESULT DiagInfo::QueryNetworkInfo(DiagNetworkInfo** info) {
    if (!IsInitialized()) return E_INVALIDARG;
    // If this allocation throws, *info still holds the earlier record, which has not been freed
    // yet.
    auto* record = new DiagNetworkInfo();
    FreeNetworkInfo(*info);
    *info = record;

    {
        ComPtr<IDxDiagContainer> section;
        if (FAILED(diag_frame::OpenRecordContainer(rootContainer, u"DxDiag_DirectPlay", section))) {
            // Opening the section is the one step here whose error code is replaced; the later
            // steps return theirs unchanged.
            return E_FAIL;
        }
        const HRESULT hr = ReadNetworkFields(section.Get(), *record);
        // The section's properties are a condition for the lists: if they fail, none of the four
        // is started.
        if (FAILED(hr)) return hr;
    }
    // Each list runs only when the one before it went through all of its entries.
    HRESULT hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectPlay.DxDiag_DirectPlayApps",
                                      record->apps, ReadApp);
    if (SUCCEEDED(hr)) {
        hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectPlay.DxDiag_DirectPlaySPs",
                                  record->serviceProviders, ReadServiceProvider);
    }
    // If the service providers failed, hr keeps that error past this test and the next. The
    // applications already read stay in the record, while adapters and voice codecs are not
    // touched.
    if (SUCCEEDED(hr)) {
        hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectPlay.DxDiag_DirectPlayAdapters",
                                  record->adapters, ReadAdapter);
    }
    if (SUCCEEDED(hr)) {
        hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectPlay.DxDiag_DirectPlayVoiceCodecs",
                                  record->voiceCodecs, ReadVoiceCodec);
    }
    // Holds the result of the last list that was run, which is either the first failure or the
    // outcome of the voice codecs.
    return hr;
}
