/*
 * Turns an imported model into one flat block of bytes and back. EncodeModel pushes fields through
 * a Writer in a fixed order: magic, frame count, nodes, meshes, bones, channels, texture names.
 * DecodeModel pulls them through a Reader in that same order, so each Put function and its Get
 * twin must change together. Values are raw memory copies, so both sides need the same type
 * layouts and byte order. Reading only proves that the bytes have the right shape; ValidModel then
 * checks the indices and sizes that tie the parts together.
 */
#include "core/model_wire.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {
namespace {

constexpr uint32_t kMagic = 0x314D5856;  // "VXM1"
// Applied on reading only: PutString writes a longer string as it is, and GetString then refuses
// it, which fails the whole decode.
constexpr uint32_t kMaxNameBytes = 1024;

class Writer {
  public:
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        PutBytes(&value, sizeof value);
    }
    template <typename T>
    void PutArray(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put(static_cast<uint32_t>(values.size()));
        PutBytes(values.data(), values.size() * sizeof(T));
    }
    void PutString(const std::string& text) {
        Put(static_cast<uint32_t>(text.size()));
        PutBytes(text.data(), text.size());
    }
    // Moves the bytes out, so this is the last call on a Writer.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    void PutBytes(const void* data, size_t count) {
        const auto* from = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), from, from + count);
    }
    std::vector<uint8_t> bytes_;
};

// Reads what Writer wrote. Every read checks the bytes left first; a count may never promise more
// elements than the bytes left could hold, so nothing is allocated beyond the answer's own size.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <typename T>
    bool Get(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        // On failure neither `out` nor the position changes.
        if (Left() < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    template <typename T>
    bool GetArray(std::vector<T>& out) {
        uint32_t count = 0;
        // Dividing the bytes left avoids multiplying an unchecked count. With 10 bytes left and
        // 4-byte elements, 10 / 4 = 2, so a count of 3 is refused before the resize.
        if (!Get(count) || count > Left() / sizeof(T)) return false;
        out.resize(count);
        // An empty vector may give a null pointer, which memcpy must not be handed even for zero
        // bytes.
        if (count > 0) std::memcpy(out.data(), bytes_.data() + at_, count * sizeof(T));
        at_ += count * sizeof(T);
        return true;
    }
    bool GetString(std::string& out) {
        uint32_t size = 0;
        if (!Get(size) || size > kMaxNameBytes || size > Left()) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return true;
    }
    // A count of records that take at least `leastBytes` bytes each.
    bool GetCount(uint32_t& count, size_t leastBytes) {
        // `leastBytes` must not be zero, as it divides. With 100 bytes left and records of at
        // least 12, a count up to 8 passes; the records may still run out of bytes later, which
        // their own reads catch.
        return Get(count) && count <= Left() / leastBytes;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    // Cannot wrap below zero: `at_` moves only after a check that the bytes it passes over are
    // there.
    size_t Left() const { return bytes_.size() - at_; }
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

void PutNode(Writer& out, const Node& node) {
    out.PutString(node.name);
    out.Put(node.parent);
    out.Put(node.local);
    out.Put(node.channel);
}

// The && chain reads left to right, so it must keep the order of PutNode.
bool GetNode(Reader& in, Node& node) {
    return in.GetString(node.name) && in.Get(node.parent) && in.Get(node.local) &&
           in.Get(node.channel);
}

void PutMesh(Writer& out, const Mesh& mesh) {
    out.PutArray(mesh.positions);
    out.PutArray(mesh.normals);
    out.PutArray(mesh.uvs);
    out.PutArray(mesh.indices);
    out.Put(mesh.material);
    out.Put(mesh.node);
    out.PutArray(mesh.boneIds);
    out.PutArray(mesh.boneWeights);
}

bool GetMesh(Reader& in, Mesh& mesh) {
    return in.GetArray(mesh.positions) && in.GetArray(mesh.normals) && in.GetArray(mesh.uvs) &&
           in.GetArray(mesh.indices) && in.Get(mesh.material) && in.Get(mesh.node) &&
           in.GetArray(mesh.boneIds) && in.GetArray(mesh.boneWeights);
}

void PutChannel(Writer& out, const Channel& channel) {
    out.PutArray(channel.position);
    out.PutArray(channel.rotation);
    out.PutArray(channel.scale);
}

bool GetChannel(Reader& in, Channel& channel) {
    return in.GetArray(channel.position) && in.GetArray(channel.rotation) &&
           in.GetArray(channel.scale);
}

// Records of a kind, each read by `get`.
template <typename T, typename Get>
bool GetRecords(Reader& in, std::vector<T>& out, size_t leastBytes, Get get) {
    // A failed record leaves `out` partly filled; the caller has to drop it, as DecodeModel does.
    uint32_t count = 0;
    if (!in.GetCount(count, leastBytes)) return false;
    out.resize(count);
    for (T& record : out)
        if (!get(in, record)) return false;
    return true;
}

bool IndexIn(int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Node i may name only a parent from 0 to i - 1, so node 3 may hang under 0, 1 or 2 and node 0
// must have -1. This also rules out loops and a node that is its own parent. An empty list is
// refused.
bool ValidNodes(const Model& model) {
    if (model.nodes.empty()) return false;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const Node& node = model.nodes[i];
        // Parents come before their children: the pose is computed in one pass over the list.
        if (node.parent != -1 && !IndexIn(node.parent, i)) return false;
        if (node.channel != -1 && !IndexIn(node.channel, model.channels.size())) return false;
    }
    return true;
}

// A mesh without skin has both arrays empty. Otherwise each vertex has four slots, so 10 vertices
// need exactly 40 ids and 40 weights.
bool ValidSkin(const Mesh& mesh, size_t vertices, size_t bones) {
    if (mesh.boneIds.empty() && mesh.boneWeights.empty()) return true;
    if (mesh.boneIds.size() != vertices * 4 || mesh.boneWeights.size() != vertices * 4)
        return false;
    // Slots without an influence keep bone 0, also in a mesh whose bones all went unmatched.
    for (uint8_t id : mesh.boneIds)
        if (id != 0 && id >= bones) return false;
    return true;
}

bool ValidMesh(const Mesh& mesh, const ImportedModel& imported) {
    const Model& model = imported.model;
    // The vertex count comes from the positions and the other arrays must agree: 12 position
    // floats make 4 vertices, which need 12 normal floats, 8 uv floats and indices from 0 to 3.
    if (mesh.positions.size() % 3 != 0) return false;
    const size_t vertices = mesh.positions.size() / 3;
    if (mesh.normals.size() != vertices * 3 || mesh.uvs.size() != vertices * 2) return false;
    if (mesh.indices.size() % 3 != 0) return false;
    for (uint32_t index : mesh.indices)
        if (index >= vertices) return false;
    if (!IndexIn(mesh.node, model.nodes.size())) return false;
    const int texture = mesh.material.texture;
    if (texture != -1 && !IndexIn(texture, imported.textureNames.size())) return false;
    return ValidSkin(mesh, vertices, model.bones.size());
}

// Only the times are looked at: a NaN time would make every less-than or greater-than test against
// it false.
template <typename T>
bool TimesFinite(const std::vector<Key<T>>& keys) {
    for (const Key<T>& key : keys)
        if (!std::isfinite(key.time)) return false;
    return true;
}

bool ValidModel(const ImportedModel& imported) {
    const Model& model = imported.model;
    // The finite test is needed beside the sign test, since NaN < 0 is false and would pass.
    if (!std::isfinite(model.frameCount) || model.frameCount < 0) return false;
    if (!ValidNodes(model) || model.bones.size() > kMaxModelBones) return false;
    for (const Bone& bone : model.bones)
        if (!IndexIn(bone.node, model.nodes.size())) return false;
    for (const Mesh& mesh : model.meshes)
        if (!ValidMesh(mesh, imported)) return false;
    for (const Channel& channel : model.channels)
        if (!TimesFinite(channel.position) || !TimesFinite(channel.rotation) ||
            !TimesFinite(channel.scale))
            return false;
    return true;
}

}  // namespace

// Checks nothing itself; the bounds are applied when the bytes are decoded.
std::vector<uint8_t> EncodeModel(const ImportedModel& imported) {
    const Model& model = imported.model;
    Writer out;
    out.Put(kMagic);
    out.Put(model.frameCount);
    out.Put(static_cast<uint32_t>(model.nodes.size()));
    for (const Node& node : model.nodes)
        PutNode(out, node);
    out.Put(static_cast<uint32_t>(model.meshes.size()));
    for (const Mesh& mesh : model.meshes)
        PutMesh(out, mesh);
    // Bones go out as one raw array, so Bone has to stay trivially copyable; nodes, meshes and
    // channels own strings or vectors and are written field by field.
    out.PutArray(model.bones);
    out.Put(static_cast<uint32_t>(model.channels.size()));
    for (const Channel& channel : model.channels)
        PutChannel(out, channel);
    out.Put(static_cast<uint32_t>(imported.textureNames.size()));
    for (const std::string& name : imported.textureNames)
        out.PutString(name);
    return out.Take();
}

std::optional<ImportedModel> DecodeModel(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    ImportedModel imported;
    Model& model = imported.model;
    // The && chain below stops at the first failed read, so a wrong magic ends the decode before
    // any count is used. A channel, for example, is at least 12 bytes: three 4-byte counts of
    // empty arrays.
    uint32_t magic = 0;
    // The least size of each record: its counts and fixed fields with empty arrays.
    const bool read =
        in.Get(magic) && magic == kMagic && in.Get(model.frameCount) &&
        GetRecords(in, model.nodes, 4 + 4 + sizeof(Mat4) + 4, GetNode) &&
        GetRecords(in, model.meshes, 6 * 4 + sizeof(Material) + 4, GetMesh) &&
        in.GetArray(model.bones) && GetRecords(in, model.channels, 3 * 4, GetChannel) &&
        GetRecords(in, imported.textureNames, 4,
                   [](Reader& from, std::string& name) { return from.GetString(name); }) &&
        in.AtEnd();
    // Validation waits for the complete read because meshes refer to texture names, which come
    // last in the block.
    if (!read || !ValidModel(imported)) return std::nullopt;
    return imported;
}

}  // namespace engine
