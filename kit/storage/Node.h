// Files as nodes: an open descriptor plus what can be asked of it.
#pragma once

#include <ctime>

#include "SupportDefs.h"

// Which node a file is: its device and inode.
struct node_ref {
	dev_t device = 0;
	ino_t node = 0;
	bool operator==(const node_ref& other) const = default;
};

// Not in the application API: what path names now, without following a
// symbolic link at its leaf, and that node's size, in one call (the
// daemon's heartbeat checks with it that its log is still in place).
status_t get_node_at(const char* path, node_ref* ref, off_t* size);

// What can be asked of a node's status. GetSize and the modification time
// answer B_NO_INIT while the node is not open.
class BStatable {
public:
	virtual ~BStatable() = default;

	status_t GetSize(off_t* size) const;
	status_t GetNodeRef(node_ref* ref) const;
	status_t GetModificationTime(time_t* seconds) const;
	// Not in the application API: the node's owner and its number of hard
	// links, for a writer that must not write through another user's link.
	status_t GetOwnerAndLinks(uid_t* owner, uint32* links) const;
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
	// Takes an exclusive advisory lock (flock) on the open node without
	// waiting: B_BUSY while another open file holds it. It is held until
	// Unlock() or Unset(), and shared by nothing else this process opens.
	status_t Lock();
	status_t Unlock();

protected:
	int Descriptor() const override { return fFd; }

	int fFd = -1;
};
