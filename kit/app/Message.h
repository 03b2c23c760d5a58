// A message: a four-character code and named, typed fields.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Rect.h"
#include "SupportDefs.h"

class BMessage {
public:
	uint32 what = 0;

	BMessage() = default;
	explicit BMessage(uint32 what) : what(what) {}

	status_t AddInt32(const char* name, int32 value);
	status_t AddRect(const char* name, BRect rect);
	status_t AddString(const char* name, const char* string);

	// Answer B_NAME_NOT_FOUND for a missing name, B_BAD_VALUE for another type
	// or an index past the field's values, and leave *value alone then.
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, const char** string) const;

	// The value itself: 0, or an invalid rectangle, when it is missing.
	int32 FindInt32(const char* name, int32 index = 0) const;
	BRect FindRect(const char* name, int32 index = 0) const;

	bool HasName(const char* name) const;
	void MakeEmpty();

private:
	using Value = std::variant<int32, BRect, std::string>;
	struct Field {
		std::string name;
		std::vector<Value> values;
	};

	template<typename T>
	status_t Add(const char* name, T value);
	template<typename T>
	status_t Find(const char* name, int32 index, const T** value) const;

	std::vector<Field> fFields;
};
