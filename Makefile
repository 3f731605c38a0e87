# The newcomer's entry points: `make run` starts the window, `make test` runs every test.
# Both install what is missing first (Debian packages, through sudo when not root). Each
# configuration is a CMake preset of CMakePresets.json, which builds in a folder of its own.

BUILD_DIR    := build
SANITIZE_DIR := build-sanitize
FUZZ_DIR     := build-fuzz
# The README's build by hand and its desktop install build in these.
RELEASE_DIR  := build-release
INSTALL_DIR  := build-install
BENCH_DIR_BUILD := build-bench
PACKAGE_DIR  := build-package
FUZZ_SECONDS ?= 60
SCREENSHOT   ?= docs/screenshot.png
JOBS         ?= $(shell nproc)

PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev qt6-base-dev \
            desktop-file-utils appstream
# The tests on other disks: FAT, exFAT and NTFS through their FUSE drivers, and kuzo-faultfs, a FUSE
# file system of the tests' own.
DISK_PACKAGES := pkg-config libfuse3-dev fuse3 dosfstools fusefat exfatprogs exfat-fuse ntfs-3g
# What the tests run besides the build: the system's MIME types, groff for the man pages, a
# virtual display with a D-Bus session and AT-SPI, through which a test reads the window, GIO
# (libglib2.0-bin) and man, which a test of the desktop install asks as the desktop and a user do,
# strace, which puts a fault into each system call of a conversion, and xfsprogs and btrfs-progs,
# which make the xfs and btrfs disks on which the power is cut at those calls.
TEST_PACKAGES := shared-mime-info groff-base xvfb dbus-daemon at-spi2-core python3-pyatspi \
                 libglib2.0-bin man-db strace xfsprogs btrfs-progs
# The check that the README's `make run` opens the window: a virtual display and a key to close it.
README_PACKAGES := xvfb xdotool
# Only the screenshot needs an X server and the tools to capture it.
SCREENSHOT_PACKAGES := xvfb xauth imagemagick x11-utils
# GNU time gives the benchmark kuzo-cli's peak memory.
BENCH_PACKAGES := time
# The Debian package: dpkg-shlibdeps (with file) computes its dependencies, lintian checks it, and
# dpkg-repack keeps a kuzo that was installed before scripts/check-package.sh, to put it back.
DEB_PACKAGES := dpkg-dev file lintian dpkg-repack
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)
# The window's program as the build makes it.
KUZO_WINDOW = $(BUILD_DIR)/ui/qt/kuzo

.PHONY: all deps test-deps readme-deps screenshot-deps bench-deps configure build test test-release \
        test-power-cuts run sanitize fuzz bench screenshot format clean

all: build

# Installs those of $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing the missing packages:" $$missing; \
	    $(SUDO) apt-get update -q && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES) $(DISK_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

readme-deps:
	$(call install_missing,$(README_PACKAGES))

screenshot-deps:
	$(call install_missing,$(SCREENSHOT_PACKAGES))

bench-deps:
	$(call install_missing,$(BENCH_PACKAGES))

$(BUILD_DIR)/build.ninja:
	cmake --preset debug

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build --preset debug -j $(JOBS)

test: build test-deps
	ctest --preset debug -j $(JOBS)

# The power cut on ext4, xfs and btrfs at every file system call of the four conversions, where
# make test cuts at a sample of them; each file system's rows use every core.
test-power-cuts: build test-deps
	KUZO_EVERY_POWER_CUT=1 $(BUILD_DIR)/tests/faults/loop_power_cut_tests

# The README's build by hand, its commands as it writes them: a Release build with the tests, as
# a packager would make it.
test-release: deps test-deps
	scripts/check-readme.sh by-hand

# The window and what it links, without the tests.
run: configure
	cmake --build --preset debug -j $(JOBS) --target kuzo
	$(KUZO_WINDOW)

sanitize: deps test-deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	rm -rf $(FUZZ_DIR)/corpus $(FUZZ_DIR)/corpus-build
	cp -r tests/fuzz/corpus tests/fuzz/corpus-build $(FUZZ_DIR)/
	$(FUZZ_DIR)/tests/fuzz/fuzz_obb_to_wad -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_DIR)/ $(CURDIR)/$(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/tests/fuzz/fuzz_wad_to_obb -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_DIR)/ $(CURDIR)/$(FUZZ_DIR)/corpus-build

bench: deps bench-deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	scripts/bench.sh $(BENCH_DIR_BUILD)/cli/kuzo-cli

screenshot: build screenshot-deps
	scripts/screenshot.sh $(KUZO_WINDOW) $(SCREENSHOT)

# Windows: kuzo-cli.exe cross-compiled with mingw-w64, tested under Wine in a prefix of the build's
# own (scripts/wine-run.sh), as root and without a display as CI runs it.
WINDOWS_DIR      := build-windows
WINDOWS_TEST_DIR := build-windows-tests
# librsvg2-bin draws kuzo.exe's icon and icoutils packs it; the window's tests run on a virtual X
# display (xvfb, xauth), in the fonts that Wine names for Windows programs (fonts-wine: Tahoma, its
# message font), whatever other fonts the machine has; unzip reads the zip back to check it.
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 \
                    fonts-wine librsvg2-bin icoutils xvfb xauth locales unzip
# The batch scripts are run by cmd.exe in an English, a Russian and a Japanese locale, whose
# console code pages differ (437, 866, 932).
WINDOWS_LOCALES := en_US.UTF-8 ru_RU.UTF-8 ja_JP.UTF-8

.PHONY: windows-deps windows-locales windows test-windows
windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

# Generates those of the locales that the system lacks (locale -a spells UTF-8 as utf8).
windows-locales: windows-deps
	@missing=$$(for l in $(WINDOWS_LOCALES); do \
	    locale -a | grep -qx "$${l%.UTF-8}.utf8" || echo $$l; \
	done); \
	if [ -n "$$missing" ]; then \
	    echo "Generating the locales:" $$missing; \
	    for l in $$missing; do echo "$$l UTF-8"; done | $(SUDO) tee -a /etc/locale.gen >/dev/null && \
	    $(SUDO) locale-gen --keep-existing; \
	fi

# dist/kuzo-<version>-windows-x64.zip, by CPack: one folder kuzo-<version> with the programs and
# README-windows.txt, checked as a user unpacks it.
windows: windows-deps
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	rm -f dist/kuzo-*-windows-x64.zip
	cd $(WINDOWS_DIR) && cpack -D CPACK_OUTPUT_FILE_PREFIX=$(CURDIR)/dist
	scripts/check-windows-zip.sh dist/kuzo-*-windows-x64.zip

# The tests are listed and run under Wine by CTest, never by the build; then kuzo-cli.exe converts
# the same files as the Linux kuzo-cli, which must give the same bytes, and cmd.exe runs the batch
# scripts that both made in each locale, in a Wine prefix per locale, with stand-ins for the tools.
# scripts/windows-tests.sh stops every Wine prefix and display that they started, however it ends.
test-windows: windows-deps windows-locales configure
	cmake --preset windows-tests
	cmake --build --preset windows-tests -j $(JOBS)
	cmake --build --preset debug -j $(JOBS) --target kuzo-cli
	scripts/windows-tests.sh $(WINDOWS_TEST_DIR) $(BUILD_DIR)/cli/kuzo-cli $(JOBS)

.PHONY: package package-deps
package-deps:
	$(call install_missing,$(DEB_PACKAGES))

# dist/kuzo_<version>_amd64.deb from a release build of its own; any lintian error fails it.
package: deps package-deps
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	rm -f dist/kuzo_*.deb
	cd $(PACKAGE_DIR) && cpack -D CPACK_OUTPUT_FILE_PREFIX=$(CURDIR)/dist
	lintian --fail-on error dist/kuzo_*.deb

format: configure
	cmake --build --preset debug --target format

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(RELEASE_DIR) $(INSTALL_DIR) $(BENCH_DIR_BUILD) \
	    $(WINDOWS_DIR) $(WINDOWS_TEST_DIR)
