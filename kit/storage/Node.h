// Files as nodes: an open descriptor plus what can be asked of it.
#pragma once

#include <ctime>

#include "SupportDefs.h"

// What can be asked of a node's status. GetSize and the modification time
// answer B_NO_INIT while the node is not open.
class BStatable {
public:
	virtual ~BStatable() = default;

	status_t GetSize(off_t* size) const;
	status_t GetModificationTime(time_t* seconds) const;
	// Sets the modification time in whole seconds; the access time stays.
	status_t SetModificationTime(time_t seconds) const;

protected:
	virtual int Descriptor() const = 0;
};

class BNode : public BStatable {
public:
	BNode() = default;
	~BNode() override;
	BNode(const BNode&) = delete;
	BNode& operator=(const BNode&) = delete;

	// B_NO_INIT until a successful SetTo and again after Unset.
	status_t InitCheck() const;
	// Closes the node and returns to the not-initialised state.
	void Unset();
	// Forces the node's data to the disk (fdatasync).
	status_t Sync() const;

protected:
	int Descriptor() const override { return fFd; }

	int fFd = -1;
};
