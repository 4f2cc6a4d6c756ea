#include "platform/draw/HuffmanCode.h"

#include <algorithm>

namespace {

constexpr int kMaxLength = 15;

// The depth of each leaf of a Huffman tree of the used symbols, the rarest
// merged first (two queues: the leaves sorted, then the merged nodes in the
// order they are made). Returns the greatest depth.
int Depths(const std::uint32_t* freq, const int* used, int n, std::uint8_t* lengths) {
    std::uint64_t weight[2 * HuffmanCode::kMaxSymbols];
    int parent[2 * HuffmanCode::kMaxSymbols];
    for (int k = 0; k < n; ++k) {
        weight[k] = freq[used[k]];
    }
    int leaf = 0;
    int inner = n;
    int made = n;
    const auto take = [&]() {
        if (leaf < n && (inner >= made || weight[leaf] <= weight[inner])) {
            return leaf++;
        }
        return inner++;
    };
    while ((n - leaf) + (made - inner) > 1) {
        const int a = take();
        const int b = take();
        weight[made] = weight[a] + weight[b];
        parent[a] = made;
        parent[b] = made;
        ++made;
    }
    int depth[2 * HuffmanCode::kMaxSymbols];
    depth[made - 1] = 0;
    int deepest = 0;
    for (int k = made - 2; k >= 0; --k) {
        depth[k] = depth[parent[k]] + 1;
        deepest = std::max(deepest, depth[k]);
    }
    for (int k = 0; k < n; ++k) {
        lengths[used[k]] = static_cast<std::uint8_t>(std::min(depth[k], 255));
    }
    return deepest;
}

} // namespace

void HuffmanCode::Lengths(const std::uint32_t* freq, int count, int limit, std::uint8_t* lengths) {
    std::fill(lengths, lengths + count, std::uint8_t{0});
    std::uint32_t flattened[kMaxSymbols];
    int used[kMaxSymbols];
    int n = 0;
    for (int s = 0; s < count; ++s) {
        flattened[s] = freq[s];
        if (freq[s] != 0) {
            used[n++] = s;
        }
    }
    // Fewer than two: a code of two symbols of length 1, as zlib makes it.
    if (n < 2 && count >= 2) {
        const int first = n == 1 ? used[0] : 0;
        lengths[first] = 1;
        lengths[first == 0 ? 1 : 0] = 1;
        return;
    }
    // Too deep a tree is remade from flatter frequencies until it fits: each
    // round halves the spread, and equal frequencies need only log2 n levels.
    for (;;) {
        std::stable_sort(used, used + n, [&](int a, int b) { return flattened[a] < flattened[b]; });
        if (Depths(flattened, used, n, lengths) <= limit) {
            return;
        }
        for (int k = 0; k < n; ++k) {
            flattened[used[k]] = (flattened[used[k]] >> 1) | 1;
        }
    }
}

void HuffmanCode::Codes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    int perLength[kMaxLength + 1] = {};
    for (int s = 0; s < count; ++s) {
        ++perLength[lengths[s]];
    }
    perLength[0] = 0;
    int next[kMaxLength + 1] = {};
    int code = 0;
    for (int length = 1; length <= kMaxLength; ++length) {
        code = (code + perLength[length - 1]) << 1;
        next[length] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int length = lengths[s];
        if (length == 0) {
            codes[s] = 0;
            continue;
        }
        unsigned c = static_cast<unsigned>(next[length]++);
        unsigned reversed = 0;
        for (int b = 0; b < length; ++b) {
            reversed = (reversed << 1) | (c & 1u);
            c >>= 1;
        }
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
}
