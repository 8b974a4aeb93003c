/*
 * Turns a model's keyframes into one global matrix per node. For each node in turn, the channel's
 * keys are sampled at the frame, the bind pose fills in for missing kinds of key, and the
 * resulting local matrix is multiplied by the parent's global one.
 */
#include "core/pose.h"

#include "core/matrix.h"

namespace engine {
namespace {

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Quat Interpolate(const Quat& a, const Quat& b, float t) {
    return Slerp(a, b, t);
}
Vec3 Interpolate(const Vec3& a, const Vec3& b, float t) {
    return Lerp(a, b, t);
}

// Needs at least one key, which callers check, and keys in ascending time. Past the two clamps the
// frame lies strictly between the first and last key, so the search ends on a valid index.
template <typename T>
T Sample(const std::vector<Key<T>>& keys, float frame) {
    if (frame <= keys.front().time) return keys.front().value;
    if (frame >= keys.back().time) return keys.back().value;
    size_t next = 1;
    while (next < keys.size() && keys[next].time < frame)
        ++next;
    const Key<T>& a = keys[next - 1];
    const Key<T>& b = keys[next];
    const float span = b.time - a.time;
    // Keys at 10 and 20 with frame 15 give 0.5. The overload chosen by T makes this linear for
    // Vec3 and spherical for Quat.
    return Interpolate(a.value, b.value, span > 0 ? (frame - a.time) / span : 0.0f);
}

Mat4 AnimatedLocal(const Node& node, const Model& model, float frame) {
    if (node.channel < 0) return node.local;
    const Channel& channel = model.channels[node.channel];
    // A channel without keys of one kind keeps the bind pose's part for it.
    const float* m = node.local.m.data();
    // With row vectors, each of the first three rows is an axis times its scale: a row (0, 2, 0)
    // gives scale 2 and, once divided, the rotation row (0, 1, 0). A zero scale skips its
    // division.
    Vec3 scale{std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]),
               std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]),
               std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10])};
    Vec3 position{m[12], m[13], m[14]};
    Mat4 rotation = node.local;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    if (scale.x > 0)
        for (int i = 0; i < 3; ++i)
            rotation.m[i] /= scale.x;
    if (scale.y > 0)
        for (int i = 4; i < 7; ++i)
            rotation.m[i] /= scale.y;
    if (scale.z > 0)
        for (int i = 8; i < 11; ++i)
            rotation.m[i] /= scale.z;
    if (!channel.scale.empty()) scale = Sample(channel.scale, frame);
    if (!channel.rotation.empty()) rotation = FromQuat(Sample(channel.rotation, frame));
    if (!channel.position.empty()) position = Sample(channel.position, frame);
    // Row vectors apply the leftmost matrix first: scaling, rotation, then translation, so the
    // position is neither scaled nor turned.
    return Multiply(Multiply(Scaling(scale), rotation), Translation(position));
}

}  // namespace

void EvaluatePose(const Model& model, float frame, std::vector<Mat4>& globals) {
    globals.resize(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const Node& node = model.nodes[i];
        const Mat4 local = AnimatedLocal(node, model, frame);
        // Relies on parents coming before children; otherwise this would read a matrix not yet
        // computed for this frame.
        globals[i] = node.parent < 0 ? local : Multiply(local, globals[node.parent]);
    }
}

}  // namespace engine
