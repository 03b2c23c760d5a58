/*
 * Copies the new text before the old one is released, since text may point into this very object.
 */
#include "ShortText.h"

void ShortText::Set(const char* text)
{
	if (text == nullptr)
		text = "";
	const size_t length = std::strlen(text);
	// 15 characters and the ending zero just fill the 16 bytes; that zero then serves as the tag
	// for a text in place.
	if (length < kSize) {
		char copy[kSize] = {};
		std::memcpy(copy, text, length + 1);
		Release();
		std::memcpy(fPlace, copy, kSize);
		return;
	}
	char* block = new char[length + 1];
	std::memcpy(block, text, length + 1);
	Release();
	std::memcpy(fPlace, &block, sizeof block);
	fPlace[kTag] = 1;
}
