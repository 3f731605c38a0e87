// kuzo-cli run by one user in folders that others share, on an ext4 disk of the test's own: the
// one walk of its paths follows a link of the user's, of root's, or of the owner of the folder
// that holds it, at the path's last name, on the way or as the second link of a chain, for the
// source and for -C. Another user's it refuses with a line that names it and its owner, and
// nothing is read or written through it: no secret of the user's goes into an obb that the other
// user can read, no output lands in a folder of the user's that the other user chose. Needs root,
// to make the disk and the users.
#include "formats/Edition.h"
#include "formats/ObbLayout.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using Names = std::vector<std::string>;
using test::Bytes;
using test::Listing;

const std::string WadName = FullWadName;

enum class For { Source, OutputDir };
// Where the link stands: at the last name of the path, at a folder on the way, or as the second
// link of a chain whose first is the user's own.
enum class At { LastName, OnTheWay, SecondOfAChain };
enum class Owner { User, Root, FolderOwner, Another };

struct WalkRow {
    const char* name;
    For walkFor;
    At at;
    Owner owner;
};

void PrintTo(const WalkRow& row, std::ostream* os) {
    *os << row.name;
}

class LinkOnTheWay : public ::testing::TestWithParam<WalkRow> {
protected:
    // One disk and three users for the whole table: the user who runs kuzo-cli, another user in
    // the user's group, and the owner of a folder that the user may write.
    static void SetUpTestSuite() {
        disk = std::make_unique<test::Disk>(test::DiskKind::Ext4);
        user = std::make_unique<test::OtherUser>();
        another =
            std::make_unique<test::OtherUser>(std::vector<const test::OtherUser*>{user.get()});
        owner = std::make_unique<test::OtherUser>();
    }
    static void TearDownTestSuite() {
        owner.reset();
        another.reset();
        user.reset();
        disk.reset();
    }

    // In a folder of the row's own on the disk: the user's home with a private WAD, an obb and
    // a folder for outputs; a folder of the user's group that the other user may write, with two
    // folders of the user's in it that the group writes; and a folder of the third user's that
    // everybody may write.
    void SetUp() override {
        KUZO_SKIP_UNLESS_MOUNTED_DISK(*disk);
        KUZO_SKIP_UNLESS_MADE(*user);
        KUZO_SKIP_UNLESS_MADE(*another);
        KUZO_SKIP_UNLESS_MADE(*owner);
        // The disk's folder lies in a private folder of the test's.
        const std::string holder =
            disk->Dir().substr(0, disk->Dir().rfind('/', disk->Dir().size() - 2));
        ASSERT_EQ(::chmod(holder.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
        Folder("home/", *user, 0755);
        Folder("home/real/", *user, 0755);
        Folder("share/", 0, user->Gid(), 02775);
        Folder("share/wads/", *user, 02775);
        Folder("share/hop/", *user, 02775);
        Folder("theirs/", *owner, 0777);
        File("home/secret.WAD", secret, 0600);
        File("home/" + WadName, secret, 0600);
        File("home/x.obb", test::ObbHolding(payload, WadName), 0644);
    }

    void Folder(const std::string& name, uid_t uid, gid_t gid, mode_t mode) {
        const std::string path = root + name;
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    void Folder(const std::string& name, const test::OtherUser& by, mode_t mode) {
        Folder(name, by.Uid(), by.Gid(), mode);
    }
    void File(const std::string& name, const Bytes& bytes, mode_t mode) {
        test::WriteFile(root + name, bytes);
        user->Own(root + name, mode);
    }
    // A link of the row's owner, or of the user.
    void Link(const std::string& target, const std::string& name, Owner by) {
        const std::string path = root + name;
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
        const test::OtherUser* const users[] = {user.get(), nullptr, owner.get(), another.get()};
        const test::OtherUser* maker = users[static_cast<int>(by)];
        if (maker != nullptr) {
            ASSERT_EQ(::lchown(path.c_str(), maker->Uid(), maker->Gid()), 0);
        }
    }

    static inline std::unique_ptr<test::Disk> disk;
    static inline std::unique_ptr<test::OtherUser> user;
    static inline std::unique_ptr<test::OtherUser> another;
    static inline std::unique_ptr<test::OtherUser> owner;

    const std::string root = disk->Path(std::string(GetParam().name) + "/");
    const Bytes secret = test::WadBytes(3000);
    const Bytes payload = test::WadBytes(2000);
};

// The bytes that an obb holds after its header.
Bytes ObbData(const Bytes& obb, const std::string& storedName) {
    const std::size_t header = ObbHeaderBytes(storedName, 0).size();
    return obb.size() < header
               ? Bytes{}
               : Bytes(obb.begin() + static_cast<std::ptrdiff_t>(header), obb.end());
}

TEST_P(LinkOnTheWay, IsFollowedOnlyWhenTheUserTheSystemOrTheFoldersOwnerMadeIt) {
    const WalkRow& row = GetParam();
    // Root's link stands in a folder that root does not own, so that only root's own rule may
    // follow it.
    const std::string folder =
        row.owner == Owner::FolderOwner || row.owner == Owner::Root ? "theirs/" : "share/";
    std::string path;   // the path that kuzo-cli is given, relative to the row's folder
    std::string link;   // the link that the walk may refuse, as the refusal names it
    std::string landed; // where the outputs go when the walk follows it
    if (row.walkFor == For::Source) {
        switch (row.at) {
        case At::LastName:
            Link(root + "home/secret.WAD", folder + WadName, row.owner);
            path = link = folder + WadName;
            landed = folder;
            break;
        case At::OnTheWay:
            Link("../home", folder + "in", row.owner);
            path = folder + "in/" + WadName;
            link = folder + "in";
            landed = "home/";
            break;
        case At::SecondOfAChain:
            Link("wads/" + WadName, folder + WadName, Owner::User);
            Link("../../home/secret.WAD", folder + "wads/" + WadName, row.owner);
            path = folder + WadName;
            link = folder + "wads/" + WadName;
            landed = folder;
            break;
        }
    } else {
        switch (row.at) {
        case At::LastName:
            Link(root + "home/real", folder + "out", row.owner);
            path = link = folder + "out";
            break;
        case At::OnTheWay:
            Link("../home", folder + "in", row.owner);
            path = folder + "in/real";
            link = folder + "in";
            break;
        case At::SecondOfAChain:
            Link("hop/out", folder + "out", Owner::User);
            Link("../../home/real", folder + "hop/out", row.owner);
            path = folder + "out";
            link = folder + "hop/out";
            break;
        }
        landed = "home/real/";
    }
    const Names before = Listing(root + landed);
    const Names linksBefore = Listing(root + folder);
    const std::vector<std::string> command =
        row.walkFor == For::Source
            ? std::vector<std::string>{test::CliProgramPath(), "build", path}
            : std::vector<std::string>{test::CliProgramPath(), "extract", "-C", path, "home/x.obb"};

    const test::UserRun run = user->Run(command, root);

    if (row.owner != Owner::Another) {
        ASSERT_EQ(run.status, 0) << run.said;
        if (row.walkFor == For::Source) {
            EXPECT_EQ(ObbData(test::ReadFile(root + landed + FullEditionObbName()), WadName),
                      secret);
        } else {
            EXPECT_EQ(test::ReadFile(root + landed + WadName), payload);
        }
        return;
    }
    const bool folderWanted = row.walkFor == For::OutputDir || row.at == At::OnTheWay;
    const std::string refusal = "'" + link + "' is another user's link (" + another->Name() +
                                "), not " + (folderWanted ? "a folder" : "a file");
    EXPECT_EQ(run.status, row.walkFor == For::Source ? 1 : 3) << run.said;
    EXPECT_NE(run.said.find(refusal + "\n"), std::string::npos) << run.said;
    EXPECT_EQ(Listing(root + landed), before);
    EXPECT_EQ(Listing(root + folder), linksBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkOnTheWay,
    ::testing::Values(
        WalkRow{"SourceNamedByTheUsersLink", For::Source, At::LastName, Owner::User},
        WalkRow{"SourceNamedByRootsLink", For::Source, At::LastName, Owner::Root},
        WalkRow{"SourceNamedByTheFolderOwnersLink", For::Source, At::LastName, Owner::FolderOwner},
        WalkRow{"SourceNamedByAnotherUsersLink", For::Source, At::LastName, Owner::Another},
        WalkRow{"SourceBehindTheUsersLink", For::Source, At::OnTheWay, Owner::User},
        WalkRow{"SourceBehindAnotherUsersLink", For::Source, At::OnTheWay, Owner::Another},
        WalkRow{"SourceAtTheUsersSecondLink", For::Source, At::SecondOfAChain, Owner::User},
        WalkRow{"SourceAtAnotherUsersSecondLink", For::Source, At::SecondOfAChain, Owner::Another},
        WalkRow{"OutputDirNamedByTheUsersLink", For::OutputDir, At::LastName, Owner::User},
        WalkRow{"OutputDirNamedByRootsLink", For::OutputDir, At::LastName, Owner::Root},
        WalkRow{"OutputDirNamedByTheFolderOwnersLink", For::OutputDir, At::LastName,
                Owner::FolderOwner},
        WalkRow{"OutputDirNamedByAnotherUsersLink", For::OutputDir, At::LastName, Owner::Another},
        WalkRow{"OutputDirBehindTheUsersLink", For::OutputDir, At::OnTheWay, Owner::User},
        WalkRow{"OutputDirBehindAnotherUsersLink", For::OutputDir, At::OnTheWay, Owner::Another},
        WalkRow{"OutputDirAtTheUsersSecondLink", For::OutputDir, At::SecondOfAChain, Owner::User},
        WalkRow{"OutputDirAtAnotherUsersSecondLink", For::OutputDir, At::SecondOfAChain,
                Owner::Another}),
    test::RowName());

} // namespace
} // namespace kuzo
