/*
 * Serves small blocks from free lists kept per size class and passes requests above 2048 bytes to
 * the global heap. A request is met first from the class's most recently returned block, then from
 * the rest of its current chunk, then from a new chunk. One mutex guards the lists and the chunks.
 * Under AddressSanitizer, blocks not handed out stay poisoned, so each must be unpoisoned before
 * its link is read.
 */
#include "platform/base/size_class_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZG_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZG_POOL_POISONS 1
#endif
#endif

#ifdef ZG_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

// A freed block stays unreadable until it is handed out again, so a use after free is still caught.
void poison(void* block, std::size_t bytes) {
#ifdef ZG_POOL_POISONS
	ASAN_POISON_MEMORY_REGION(block, bytes);
#else
	(void)block;
	(void)bytes;
#endif
}

void unpoison(void* block, std::size_t bytes) {
#ifdef ZG_POOL_POISONS
	ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
	(void)block;
	(void)bytes;
#endif
}

} // namespace

SizeClassPool::~SizeClassPool() {
	// The heap gets these chunks back next, so no poison may stay on them.
	for (const auto& chunk : m_chunks) {
		unpoison(chunk.get(), kChunkBytes);
	}
}

SizeClassPool& SizeClassPool::sceneObjects() {
	static SizeClassPool* const pool = new SizeClassPool();
	return *pool;
}

void* SizeClassPool::take(std::size_t bytes) {
	if (bytes > kLargest) {
		return ::operator new(bytes);
	}
	// 17 bytes give (17 - 1) / 16 = 1, the class of 32-byte blocks; 2048 gives 127, the last. Zero
	// is split off because 0 - 1 would wrap.
	const std::size_t index = bytes == 0 ? 0 : (bytes - 1) / kGranule;
	const std::size_t blockBytes = (index + 1) * kGranule;
	const std::lock_guard lock(m_mutex);
	SizeClass& sizeClass = m_classes[index];
	if (Link* block = sizeClass.free) {
		unpoison(block, blockBytes);
		sizeClass.free = block->next;
		return block;
	}
	// A rest too short for one block is abandoned: 48-byte blocks leave 16 of 65536 bytes.
	if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < blockBytes) {
		m_chunks.push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
		sizeClass.next = m_chunks.back().get();
		sizeClass.end = sizeClass.next + kChunkBytes;
		poison(sizeClass.next, kChunkBytes);
	}
	void* block = sizeClass.next;
	sizeClass.next += blockBytes;
	unpoison(block, blockBytes);
	return block;
}

void SizeClassPool::give(void* block, std::size_t bytes) noexcept {
	if (block == nullptr) {
		return;
	}
	if (bytes > kLargest) {
		::operator delete(block);
		return;
	}
	const std::size_t index = bytes == 0 ? 0 : (bytes - 1) / kGranule;
	const std::lock_guard lock(m_mutex);
	SizeClass& sizeClass = m_classes[index];
	sizeClass.free = ::new (block) Link{sizeClass.free};
	// Poisoning must follow the write of the link, which lies inside the block.
	poison(block, (index + 1) * kGranule);
}

} // namespace platform
