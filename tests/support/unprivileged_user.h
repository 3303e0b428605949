// Root may write files that are read-only, which a player may not: while alive, this makes a
// test running as root work as the unprivileged user nobody, so that permissions refuse it as
// they refuse a player. The test's own folder is handed to that user first. A test running as
// any other user stays as it is.
#pragma once

#include <string>

class UnprivilegedUser {
public:
    explicit UnprivilegedUser(const std::string& folder);
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

private:
    bool switched_ = false;
};
