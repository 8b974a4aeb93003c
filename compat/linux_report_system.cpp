// The system section of the live report: kernel, processor, memory, host name, language, time.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>

#include "compat/linux_files.h"
#include "compat/linux_report_parts.h"
#include "compat/wide_string.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace linux_report {
namespace {

// The zero defaults matter: CpuId hands them back unchanged for a function the processor lacks, so
// its callers read plain zeros and need no separate success flag.
struct Registers {
    DWORD eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// The processor identification instruction for `function`; zeros where the processor has no
// such function (or is no x86 processor).
Registers CpuId(DWORD function) {
    Registers r;
#if defined(__x86_64__) || defined(__i386__)
    // The top bit of the function number selects the range to ask about: 0x80000002 is compared
    // with the highest extended function, 1 with the highest basic one. Where the range does not
    // exist the maximum is 0, so an extended function is skipped.
    const unsigned highest = __get_cpuid_max(function & 0x80000000u, nullptr);
    if (function <= highest) __cpuid_count(function, 0, r.eax, r.ebx, r.ecx, r.edx);
#else
    (void)function;
#endif
    return r;
}

// Asks the processor itself first and falls back to the kernel's text when that gives nothing. The
// result is empty when neither source names the processor.
std::string ProcessorBrand() {
    std::string brand;
    // Function 0x80000000 reports the highest extended function in eax. The name is spread over
    // three functions, so it is read only when the last of them, 0x80000004, exists.
    if (CpuId(0x80000000u).eax >= 0x80000004u) {
        for (DWORD function = 0x80000002u; function <= 0x80000004u; ++function) {
            const Registers r = CpuId(function);
            for (DWORD word : {r.eax, r.ebx, r.ecx, r.edx}) {
                // Each register holds four characters, lowest byte first: 0x65746E49 yields
                // "Inte". Zero bytes are padding and are dropped, so that the string carries no
                // embedded terminators.
                for (int byte = 0; byte < 4; ++byte) {
                    const char c = static_cast<char>((word >> (8 * byte)) & 0xFF);
                    if (c != 0) brand.push_back(c);
                }
            }
        }
    }
    // This is the usual path on processors other than x86, where CpuId returns only zeros.
    if (brand.empty()) {
        for (const std::string& line : linux_files::ReadLines("/proc/cpuinfo")) {
            if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
                // The text after the colon still starts with a blank; the Trim at the end deals
                // with it.
                brand = line.substr(line.find(':') + 1);
                break;
            }
        }
    }
    return linux_files::Trim(brand);
}

// /proc/meminfo in bytes, by key ("MemTotal", "SwapFree", ...).
std::map<std::string, ULONGLONG> MemoryInfo() {
    std::map<std::string, ULONGLONG> values;
    for (const std::string& line : linux_files::ReadLines("/proc/meminfo")) {
        std::istringstream fields(line);
        std::string key;
        ULONGLONG kib = 0;
        // For "MemTotal:  16384 kB" this reads the key "MemTotal:" and the number 16384, stored as
        // 16777216 bytes; the unit is left unread. Lines without a number after the key are
        // skipped.
        if (fields >> key >> kib && !key.empty()) {
            key.pop_back();  // the colon
            values[key] = kib * 1024;
        }
    }
    return values;
}

// "Debian GNU/Linux 12 (bookworm)" from /etc/os-release, else "Linux".
std::string DistributionName() {
    for (const std::string& line : linux_files::ReadLines("/etc/os-release")) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string name = line.substr(12);
            // The value is normally quoted, so the first and last characters are dropped. The size
            // test leaves a lone quote as it is.
            if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
            return name;
        }
    }
    return "Linux";
}

// Follows the precedence the C library uses for message locales: LC_ALL overrides LC_MESSAGES,
// which overrides LANG. A variable set to empty text counts as unset, and "C" is the locale when
// none is set.
std::string Language() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

// Uses localtime_r with its own struct, because localtime would return a buffer shared by the
// whole process.
std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%A, %d %B %Y, %H:%M:%S", &local);
    return text;
}

// Divides by 1024 * 1024 and rounds down: 1610612736 bytes give "1536MB".
std::string Megabytes(ULONGLONG bytes) {
    return std::to_string(bytes / (1024 * 1024)) + "MB";
}

// Stores 16 functions of four registers each, 64 properties in all. The bits number the registers
// in order, so eax of 0x80000009 goes to "ExtendedCPUFunctionBitmasks_0x80000009_bits0_31" and edx
// to the one ending in "96_127". Functions the processor lacks are stored as 0.
void AddCpuFunctionWords(DxDiagNode& section) {
    constexpr const char* kSuffixes[4] = {"0_31", "32_63", "64_95", "96_127"};
    for (DWORD function = 0x80000009u; function <= 0x80000018u; ++function) {
        const Registers r = CpuId(function);
        const DWORD words[4] = {r.eax, r.ebx, r.ecx, r.edx};
        char base[64];
        std::snprintf(base, sizeof base, "ExtendedCPUFunctionBitmasks_0x%08x_bits", function);
        for (int word = 0; word < 4; ++word) {
            section.SetUInt(Utf8ToWide(std::string(base) + kSuffixes[word]), words[word]);
        }
    }
}

}  // namespace

// Collects the values into locals first, because most texts are stored twice, under a Localized
// and an English name; both get the same text, as nothing is translated here.
void AddSystemInfo(DxDiagNode& root) {
    DxDiagNode& s = WithNeutralProps(root.AddChild(u"DxDiag_SystemInfo"), SystemInfoProps());
    // Zeroed so that a failing uname leaves empty texts, from which the version numbers below also
    // come out as 0.
    utsname names = {};
    uname(&names);
    unsigned major = 0, minor = 0, patch = 0;
    // Parsing stops at the first mismatch and leaves the remaining numbers 0: "6.1.0-18-amd64"
    // gives 6, 1, 0, and "6.8-rc1" gives 6, 8, 0.
    std::sscanf(names.release, "%u.%u.%u", &major, &minor, &patch);
    // The kernel version stands in for the Windows version; platform id, DirectX version and
    // every DirectX debug setting stay 0, as no DirectX runtime exists here.
    s.SetUInt(u"dwOSMajorVersion", major)
        .SetUInt(u"dwOSMinorVersion", minor)
        .SetUInt(u"dwOSBuildNumber", patch);

    // Not const, because the lookups below use operator[], which inserts 0 for a key that
    // /proc/meminfo did not supply.
    auto memory = MemoryInfo();
    // The values are unsigned, so the free amount is capped at the total; otherwise a free value
    // above the total would wrap to a huge number instead of giving 0.
    const ULONGLONG swapUsed =
        memory["SwapTotal"] - std::min(memory["SwapFree"], memory["SwapTotal"]);
    // The swap space stands in for the page file.
    s.SetText(u"ullPhysicalMemory", std::to_string(memory["MemTotal"]))
        .SetText(u"ullUsedPageFile", std::to_string(swapUsed))
        .SetText(u"ullAvailPageFile", std::to_string(memory["SwapFree"]));

    // Counts the logical processors that are online now, so hardware threads count separately and
    // processors taken offline do not.
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    const std::string processor = ProcessorBrand() + " (" + std::to_string(cpus) + " CPUs)";
    // When either file yields no text, the joining blank is left at one end; the Trim at
    // szBIOSEnglish below removes it.
    const std::string bios = linux_files::ReadLine("/sys/class/dmi/id/bios_vendor") + " " +
                             linux_files::ReadLine("/sys/class/dmi/id/bios_version");
    const std::string os = names.sysname;
    const std::string osEx = os + " " + names.release + " " + names.machine;
    const std::string osExLong = DistributionName() + ", kernel " + names.release + " " +
                                 names.version + " " + names.machine;
    const std::string pageFile =
        Megabytes(swapUsed) + " used, " + Megabytes(memory["SwapFree"]) + " available";
    const std::string language = Language() + " (Regional Setting: " + Language() + ")";
    const std::string time = LocalTime();
    s.SetText(u"szBuildLab", names.version)
        .SetText(u"szDxDiagVersion", "Vantorra Linux report 1.0")
        .SetText(u"szProcessorEnglish", processor)
        .SetText(u"szSystemManufacturerEnglish",
                 linux_files::ReadLine("/sys/class/dmi/id/sys_vendor"))
        .SetText(u"szSystemModelEnglish", linux_files::ReadLine("/sys/class/dmi/id/product_name"))
        .SetText(u"szBIOSEnglish", linux_files::Trim(bios))
        .SetText(u"szPhysicalMemoryEnglish", Megabytes(memory["MemTotal"]) + " RAM")
        .SetText(u"szDirectXVersionEnglish", "None")
        .SetText(u"szDirectXVersionLongEnglish", "None")
        .SetText(u"szMachineNameLocalized", names.nodename)
        .SetText(u"szMachineNameEnglish", names.nodename)
        .SetText(u"szOSLocalized", os)
        .SetText(u"szOSEnglish", os)
        .SetText(u"szOSExLocalized", osEx)
        .SetText(u"szOSExEnglish", osEx)
        .SetText(u"szOSExLongLocalized", osExLong)
        .SetText(u"szOSExLongEnglish", osExLong)
        .SetText(u"szLanguagesLocalized", language)
        .SetText(u"szLanguagesEnglish", language)
        .SetText(u"szPageFileLocalized", pageFile)
        .SetText(u"szPageFileEnglish", pageFile)
        .SetText(u"szTimeLocalized", time)
        .SetText(u"szTimeEnglish", time);
    AddCpuFunctionWords(s);
}

}  // namespace linux_report
