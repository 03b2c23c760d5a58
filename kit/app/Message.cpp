/*
 * Stores named fields in a list searched in order, each holding one or more values of a single
 * type. The typed methods are thin wrappers over the Add() and Find() templates, which do the
 * checking. Values are appended, never replaced, so adding a name twice gives indexes 0 and 1.
 */
#include "Message.h"

template<typename T>
status_t BMessage::Add(const char* name, T value)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (Field& field : fFields) {
		if (field.name != name)
			continue;
		// The first value sets the field's type. A field is created with one value and none is
		// removed singly, so front() exists.
		if (!std::holds_alternative<T>(field.values.front()))
			return B_BAD_VALUE;
		field.values.emplace_back(std::move(value));
		return B_OK;
	}
	fFields.push_back(Field{name, {Value(std::move(value))}});
	return B_OK;
}

template<typename T>
status_t BMessage::Find(const char* name, int32 index, const T** value) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (const Field& field : fFields) {
		if (field.name != name)
			continue;
		if (index < 0 || static_cast<size_t>(index) >= field.values.size())
			return B_BAD_VALUE;
		// Asking for another type gives null here, which keeps a string from being read as a
		// number.
		const T* found = std::get_if<T>(&field.values[index]);
		if (found == nullptr)
			return B_BAD_VALUE;
		*value = found;
		return B_OK;
	}
	return B_NAME_NOT_FOUND;
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	return Add(name, value);
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
	return Add(name, rect);
}

status_t BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return Add(name, std::string(string));
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	const int32* found = nullptr;
	status_t status = Find(name, index, &found);
	if (status == B_OK)
		*value = *found;
	return status;
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return FindInt32(name, 0, value);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	const BRect* found = nullptr;
	status_t status = Find(name, index, &found);
	if (status == B_OK)
		*rect = *found;
	return status;
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindRect(name, 0, rect);
}

// The pointer leads into the message's own string, so it must not be used after the message
// changes or is destroyed.
status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	const std::string* found = nullptr;
	status_t status = Find(name, index, &found);
	if (status == B_OK)
		*string = found->c_str();
	return status;
}

status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

// The status is dropped, so a stored 0 and a missing field look alike; use the status form to tell
// them apart.
int32 BMessage::FindInt32(const char* name, int32 index) const
{
	int32 value = 0;
	FindInt32(name, index, &value);
	return value;
}

BRect BMessage::FindRect(const char* name, int32 index) const
{
	BRect rect;
	FindRect(name, index, &rect);
	return rect;
}

bool BMessage::HasName(const char* name) const
{
	for (const Field& field : fFields) {
		if (field.name == name)
			return true;
	}
	return false;
}

void BMessage::MakeEmpty()
{
	fFields.clear();
}
