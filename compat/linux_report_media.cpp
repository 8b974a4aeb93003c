// The sound, music, input, network and DirectShow sections of the live report.
#include <cstdio>
#include <map>
#include <sstream>

#include "compat/linux_files.h"
#include "compat/linux_report_parts.h"

namespace linux_report {
namespace {

// ALSA's cards by number, from /proc/asound/cards (" 0 [PCH   ]: HDA-Intel - HDA Intel PCH").
struct SoundCard {
    std::string driver;
    std::string name;
};

// The text between the first pair of double quotes of `line`.
std::string Quoted(const std::string& line) {
    const auto open = line.find('"');
    // Without an opening quote, npos is carried over into close, so a line with no quote or only
    // one gives an empty string.
    const auto close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// Keyed by card number so that AddSound can look up the card a PCM belongs to. A machine without
// ALSA gives an empty map.
std::map<int, SoundCard> SoundCards() {
    std::map<int, SoundCard> cards;
    for (const std::string& text : linux_files::ReadLines("/proc/asound/cards")) {
        int number = 0;
        const auto bracket = text.find("]: ");
        // The search for the dash starts at the bracket, so a " - " inside the bracketed id is not
        // mistaken for the separator.
        const auto dash = bracket == std::string::npos ? bracket : text.find(" - ", bracket);
        // Lines that lack the number or either separator are skipped, which drops the detail line
        // that ALSA prints below each card.
        if (std::sscanf(text.c_str(), " %d [", &number) != 1 || dash == std::string::npos) {
            continue;
        }
        // In " 0 [PCH   ]: HDA-Intel - HDA Intel PCH" the bracket is at 10 and the dash at 22, so
        // the driver is the 9 characters from 13, "HDA-Intel", and the name is everything from 25
        // on.
        cards[number] = {linux_files::Trim(text.substr(bracket + 3, dash - bracket - 3)),
                         linux_files::Trim(text.substr(dash + 3))};
    }
    return cards;
}

// One PCM line. The two directions are independent flags, so a device can have both and then
// appears in both of AddSound's lists.
struct Pcm {
    int card = 0;
    int device = 0;
    std::string name;
    bool playback = false;
    bool capture = false;
};

// ALSA's PCM devices from /proc/asound/pcm ("00-00: ID : Name : playback 1 : capture 1").
std::vector<Pcm> PcmDevices() {
    std::vector<Pcm> pcms;
    for (const std::string& text : linux_files::ReadLines("/proc/asound/pcm")) {
        Pcm pcm;
        if (std::sscanf(text.c_str(), "%d-%d:", &pcm.card, &pcm.device) != 2) continue;
        std::vector<std::string> parts;
        // Only the text after the first colon is split, so the sample line above gives "ID",
        // "Name", "playback 1" and "capture 1", and the name is parts[1].
        std::istringstream fields(text.substr(text.find(':') + 1));
        for (std::string part; std::getline(fields, part, ':');)
            parts.push_back(linux_files::Trim(part));
        if (parts.size() >= 2) pcm.name = parts[1];
        // The direction fields are found by their prefix, not their position, because a device
        // with capture only has no playback field before it.
        for (const std::string& part : parts) {
            pcm.playback |= part.rfind("playback", 0) == 0;
            pcm.capture |= part.rfind("capture", 0) == 0;
        }
        pcms.push_back(pcm);
    }
    return pcms;
}

// Fills the texts that playback and capture devices share.
void SetSoundDriver(DxDiagNode& node, const Pcm& pcm, const SoundCard& card) {
    // ALSA's own address form: card 0, device 3 becomes "hw:0,3".
    const std::string hw = "hw:" + std::to_string(pcm.card) + "," + std::to_string(pcm.device);
    node.SetText(u"szDescription", card.name + ": " + pcm.name)
        .SetText(u"szGuidDeviceID", hw)
        .SetText(u"szDriverName", card.driver)
        .SetText(u"szDriverPath", "/proc/asound/card" + std::to_string(pcm.card))
        .SetText(u"szDriverLanguageEnglish", "English")
        .SetText(u"szDriverLanguageLocalized", "English");
}

// Fills a node that already has its neutral properties from the sysfs directory of a USB, gameport
// or serio device. Attributes that a bus does not offer read as empty or 0, so one function serves
// all three.
void AddTreeNodeProps(DxDiagNode& node, const std::string& dir, const std::string& name) {
    const std::string driver = linux_files::LinkName(dir + "/driver");
    std::string description = linux_files::ReadLine(dir + "/product");
    // The description falls back from the product text to the description file and last to the
    // sysfs name, so it is not left empty for a named device.
    if (description.empty()) description = linux_files::ReadLine(dir + "/description");
    if (description.empty()) description = name;
    char matching[64];
    // Without id files both numbers read as 0 and the text is "VID_0000&PID_0000".
    std::snprintf(matching, sizeof matching, "VID_%04X&PID_%04X",
                  linux_files::ReadHex(dir + "/idVendor"),
                  linux_files::ReadHex(dir + "/idProduct"));
    node.SetUInt(u"dwVendorID", linux_files::ReadHex(dir + "/idVendor"))
        .SetUInt(u"dwProductID", linux_files::ReadHex(dir + "/idProduct"))
        .SetText(u"szDescription", description)
        .SetText(u"szLocation", name)
        .SetText(u"szMatchingDeviceId", matching)
        .SetText(u"szService", driver);
    // Adds a "Drivers" child only when a driver is bound; otherwise the node has none.
    AddBoundDriver(node, dir);
}

// A USB device's children are the devices plugged into it: "1-1" under "usb1", "1-1.2" under
// "1-1". Interfaces ("1-1:1.0") are not devices.
bool IsUsbChildOf(const std::string& child, const std::string& parent) {
    if (child.find(':') != std::string::npos) return false;
    if (parent.rfind("usb", 0) == 0) {
        // A root hub "usb1" looks for the prefix "1-". "1-1" matches, "10-1" does not, and "1-1.2"
        // is refused for its dot because it belongs under "1-1".
        return child.rfind(parent.substr(3) + "-", 0) == 0 && child.find('.') == std::string::npos;
    }
    // Below a hub, exactly one more dotted step is allowed. Under "1-1", "1-1.2" matches,
    // "1-1.2.3" is refused for its second dot, and "1-10" fails because the prefix includes the
    // dot.
    return child.rfind(parent + ".", 0) == 0 &&
           child.find('.', parent.size() + 1) == std::string::npos;
}

// Adds one device, then calls itself for the devices plugged into it. The names in `all` are a
// flat listing, so the nesting comes solely from IsUsbChildOf.
void AddUsbNode(DxDiagNode& parent, const std::string& devices, const std::string& name,
                const std::vector<std::string>& all, int depth) {
    const std::string dir = devices + name;
    DxDiagNode& node = WithNeutralProps(parent.AddChild(std::u16string(name.begin(), name.end())),
                                        DeviceNodeProps());
    AddTreeNodeProps(node, dir, name);
    // The node is already filled at this point, so the bound cuts off only its children.
    if (depth > 16) return;  // the USB tiers are at most 7 deep; keep a bound regardless
    for (const std::string& child : all) {
        if (child.find('-') != std::string::npos && IsUsbChildOf(child, name)) {
            AddUsbNode(node, devices, child, all, depth + 1);
        }
    }
}

// /proc/bus/input/devices: one block per device, blank-line separated.
void AddInputDevices(DxDiagNode& list) {
    // The entry that the following lines describe; null until the first "I:" line, so stray lines
    // before it are ignored.
    DxDiagNode* device = nullptr;
    for (const std::string& line : linux_files::ReadLines("/proc/bus/input/devices")) {
        if (line.rfind("I:", 0) == 0) {
            // The pointer stays valid as the list grows, because the list owns each child through
            // a unique_ptr.
            device = &AddItem(list, InputDeviceProps());
            unsigned bus = 0, vendor = 0, product = 0, version = 0;
            // The fields are hexadecimal. The result is not checked because the numbers start at
            // 0, which is what an unmatched field keeps.
            std::sscanf(line.c_str(), "I: Bus=%x Vendor=%x Product=%x Version=%x", &bus, &vendor,
                        &product, &version);
            device->SetUInt(u"dwVendorID", vendor).SetUInt(u"dwProductID", product);
            device->SetBool(u"bAttached", true);
        } else if (device && line.rfind("N: Name=", 0) == 0) {
            std::string name = line.substr(8);
            // Takes off the surrounding quotes. The size test keeps size() - 2 from wrapping below
            // zero on a very short name.
            if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
            device->SetText(u"szInstanceName", name);
        } else if (device && line.rfind("H: Handlers=", 0) == 0) {
            // The device type uses DirectInput's numbers: 0x12 mouse, 0x13 keyboard,
            // 0x14 joystick; anything else stays 0.
            std::istringstream handlers(line.substr(12));
            DWORD type = 0;
            for (std::string h; handlers >> h;) {
                // A joystick handler wins wherever it stands, while mouse and keyboard only fill a
                // type still at 0. So "mouse0 js0" gives 0x14, and "kbd mouse0" gives 0x13.
                if (h.rfind("js", 0) == 0) {
                    // The number follows the two letters: "js1" gives 1.
                    device->SetUInt(u"dwJoystickID", static_cast<DWORD>(std::atoi(h.c_str() + 2)));
                    type = 0x14;
                } else if (h.rfind("mouse", 0) == 0 && type == 0) {
                    type = 0x12;
                } else if (h == "kbd" && type == 0) {
                    type = 0x13;
                }
            }
            device->SetUInt(u"dwDevType", type);
        }
    }
}

}  // namespace

// Builds both lists in a single pass over the PCM devices, joining each to its card by number.
// Both containers are added before the loop, so they exist even on a machine without sound.
void AddSound(DxDiagNode& root) {
    DxDiagNode& section = root.AddChild(u"DxDiag_DirectSound");
    DxDiagNode& playback = section.AddChild(u"DxDiag_SoundDevices");
    DxDiagNode& capture = section.AddChild(u"DxDiag_SoundCaptureDevices");
    const auto cards = SoundCards();
    // The first device in each direction, in the order of the PCM list, is reported as the
    // default; the two flags are separate because that may be two different devices.
    bool firstPlayback = true;
    bool firstCapture = true;
    for (const Pcm& pcm : PcmDevices()) {
        const auto card = cards.find(pcm.card);
        // A PCM whose card is not in the map still gets an entry, with empty driver and card name.
        const SoundCard info = card == cards.end() ? SoundCard{} : card->second;
        if (pcm.playback) {
            DxDiagNode& d = AddItem(playback, SoundDeviceProps());
            SetSoundDriver(d, pcm, info);
            // Packs card and device into one number: card 1, device 3 gives 259. It is unique as
            // long as device numbers stay below 256.
            d.SetUInt(u"dwDevnode", static_cast<DWORD>(pcm.card * 256 + pcm.device))
                .SetText(u"szProvider", "ALSA")
                .SetText(u"szType", "ALSA PCM")
                .SetBool(u"bDefaultSoundPlayback", firstPlayback)
                .SetBool(u"bDefaultVoicePlayback", firstPlayback);
            firstPlayback = false;
        }
        if (pcm.capture) {
            DxDiagNode& d = AddItem(capture, CaptureDeviceProps());
            SetSoundDriver(d, pcm, info);
            d.SetBool(u"bDefaultSoundRecording", firstCapture)
                .SetBool(u"bDefaultVoiceRecording", firstCapture);
            firstCapture = false;
        }
    }
}

void AddMusic(DxDiagNode& root) {
    // No DirectMusic here: the ports are the ALSA sequencer's, from /proc/asound/seq/clients.
    DxDiagNode& section = WithNeutralProps(root.AddChild(u"DxDiag_DirectMusic"), MusicProps());
    const char* notes = "MIDI goes through the ALSA sequencer; there is no DirectMusic.";
    section.SetText(u"szNotesEnglish", notes).SetText(u"szNotesLocalized", notes);
    DxDiagNode& ports = section.AddChild(u"DxDiag_DirectMusicPorts");
    // "Client   0 : \"System\" [Kernel]" heads the lines "  Port   0 : \"Timer\" (R-e-)".
    int client = -1;
    std::string clientName;
    bool kernel = false;
    for (const std::string& line : linux_files::ReadLines("/proc/asound/seq/clients")) {
        const std::string trimmed = linux_files::Trim(line);
        int number = 0;
        // The line must have a number after the word, so a title such as "Client info" does not
        // count as a heading.
        if (std::sscanf(trimmed.c_str(), "Client %d", &number) == 1) {
            client = number;
            clientName = Quoted(trimmed);
            kernel = trimmed.find("[Kernel]") != std::string::npos;
        } else if (client >= 0 && std::sscanf(trimmed.c_str(), "Port %d", &number) == 1) {
            // The flags are taken from the last parenthesis, since the port's name may contain one
            // too. "(R-e-)" has no W, so that port is not an output port; "(RWe-)" would be one.
            const std::string flags = trimmed.substr(trimmed.rfind('(') + 1);
            // The id joins both numbers, as port numbers repeat between clients: client 128, port
            // 0 gives "alsa-seq:128:0".
            AddItem(ports, MusicPortProps())
                .SetText(u"szGuid",
                         "alsa-seq:" + std::to_string(client) + ":" + std::to_string(number))
                .SetBool(u"bSoftware", !kernel)
                .SetBool(u"bKernelMode", kernel)
                .SetBool(u"bOutputPort", flags.find('W') != std::string::npos)
                .SetUInt(u"dwMaxChannelGroups", 1)
                .SetText(u"szDescription", clientName + ": " + Quoted(trimmed));
        }
    }
}

// Lists a bus as one flat level of nodes. `bus` must end in a slash, because the names are
// appended to it directly.
void AddBusTree(DxDiagNode& tree, const std::string& bus) {
    for (const std::string& name : linux_files::ListDirectory(bus)) {
        // The name is widened byte by byte without decoding, which relies on sysfs names being
        // ASCII.
        DxDiagNode& node = WithNeutralProps(tree.AddChild(std::u16string(name.begin(), name.end())),
                                            DeviceNodeProps());
        AddTreeNodeProps(node, bus + name, name);
    }
}

void AddUsbTree(DxDiagNode& tree, const std::string& devices) {
    // Read once and handed down the recursion, so every level works from the same listing.
    const auto all = linux_files::ListDirectory(devices);
    for (const std::string& name : all) {
        // Only root hubs start a tree here; the other devices are reached through their parents.
        if (name.rfind("usb", 0) == 0) AddUsbNode(tree, devices, name, all, 0);
    }
}

void AddInput(DxDiagNode& root) {
    // The neutral values go in before the notes, which then replace two of them in place.
    DxDiagNode& section = WithNeutralProps(root.AddChild(u"DxDiag_DirectInput"), InputProps());
    const char* notes = "Input devices as the kernel's input layer lists them.";
    section.SetText(u"szInputNotesEnglish", notes).SetText(u"szInputNotesLocalized", notes);
    AddInputDevices(section.AddChild(u"DxDiag_DirectInputDevices"));
    // On a machine without this bus the listing is empty, and the container is still present with
    // no children.
    AddBusTree(section.AddChild(u"DxDiag_DirectInputGameports"), "/sys/bus/gameport/devices/");
    AddUsbTree(section.AddChild(u"DxDiag_DirectInputUSBRoot"), "/sys/bus/usb/devices/");
    AddBusTree(section.AddChild(u"DxDiag_DirectInputPS2Devices"), "/sys/bus/serio/devices/");
}

void AddNetwork(DxDiagNode& root) {
    // No DirectPlay here: one service provider stands for the kernel's sockets and the adapters
    // are the network interfaces; applications and voice codecs stay empty.
    DxDiagNode& section = WithNeutralProps(root.AddChild(u"DxDiag_DirectPlay"), NetworkProps());
    const char* notes = "Networking goes through the kernel's sockets; there is no DirectPlay.";
    section.SetText(u"szNetworkNotesEnglish", notes).SetText(u"szNetworkNotesLocalized", notes);
    section.AddChild(u"DxDiag_DirectPlayApps");
    AddItem(section.AddChild(u"DxDiag_DirectPlaySPs"), ServiceProviderProps())
        .SetText(u"szNameEnglish", "TCP/IP sockets")
        .SetText(u"szNameLocalized", "TCP/IP sockets")
        .SetBool(u"bRegistryOK", true)
        .SetBool(u"bInstalled", true);
    DxDiagNode& adapters = section.AddChild(u"DxDiag_DirectPlayAdapters");
    const std::string net = "/sys/class/net/";
    for (const std::string& name : linux_files::ListDirectory(net)) {
        // The interface's hardware address serves as its id, and the flags file is hexadecimal:
        // "0x1003" is stored as 4099.
        AddItem(adapters, NetworkAdapterProps())
            .SetText(u"szAdapterName", name)
            .SetText(u"szSPNameEnglish", "TCP/IP sockets")
            .SetText(u"szSPNameLocalized", "TCP/IP sockets")
            .SetText(u"szGuid", linux_files::ReadLine(net + name + "/address"))
            .SetUInt(u"dwFlags", linux_files::ReadHex(net + name + "/flags"));
    }
    section.AddChild(u"DxDiag_DirectPlayVoiceCodecs");
}

void AddShowFilters(DxDiagNode& root) {
    // There are no DirectShow filters on Linux: the list is present and empty.
    root.AddChild(u"DxDiag_DirectShowFilters");
}

}  // namespace linux_report
