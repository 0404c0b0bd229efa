# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test web build-run build-native build-win32 build-asan build-web package test-package check-package \
  test-reproducible test-msi check-msi bench bench-web soak bootstrap-test format clean

# Only what the program needs: no tests, benchmarks or tools, in a build of its own.
build-run:
	@tools/bootstrap.sh run
	cmake --preset run
	cmake --build --preset run -j $(JOBS)

run: build-run
	build/run/src/app/quorandel

# The developers' builds: everything, tests included.
bootstrap-test:
	@tools/bootstrap.sh run test web

build-native: bootstrap-test
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

build-win32: bootstrap-test
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS)

build-asan: bootstrap-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# The page, build/web/quorandel.html: the program in WebAssembly, one file
# that any browser opens from disk or from a web server.
web:
	@tools/bootstrap.sh web
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

build-web: bootstrap-test
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# Every build and every test, each step run whatever became of the ones
# before it; at the end, the steps that failed and how to run each again.
test: bootstrap-test
	@tools/test_everything.sh $(JOBS)

# The Debian package, the Windows zip, the Windows installer (.msi) and the
# page (quorandel.html), from clean release builds of the programs alone, in
# build/packages, all of the same date (cmake/reproducible.cmake).
package:
	@tools/bootstrap.sh run package
	rm -rf build/package-native build/package-win32 build/package-web build/packages
	cmake --preset package-native
	cmake --build --preset package-native -j $(JOBS)
	cpack --preset package-native
	cmake --preset package-win32
	cmake --build --preset package-win32 -j $(JOBS)
	cpack --preset package-win32
	cmake --build --preset package-win32 --target msi
	@tools/bootstrap.sh web
	rm -rf build/package-web
	cmake --preset package-web
	cmake --build --preset package-web -j $(JOBS)
	rm -rf build/packages/_CPack_Packages

# The packages as users get them: validated, installed into a clean Debian 12
# root and purged again (as root: it uses a chroot). check-package checks the
# ones already in build/packages, without making them again.
test-package: package
	@$(MAKE) --no-print-directory check-package
check-package:
	tests/package/check_packages.sh build/packages

# The packages made twice, in two build directories of their own, are the
# same bytes.
test-reproducible:
	@tools/bootstrap.sh run package web
	tests/package/check_reproducible.sh $(JOBS)

# The Windows installer under Wine, with a later version of the same sources
# (build/msi-later) to upgrade to, and the end-to-end tests run on the
# installed programs. check-msi checks the one already in build/packages.
later_version = ${shell awk -F'[ .]' '/^set[(]QUORANDEL_VERSION / { print $$2 "." $$3 + 1 }' CMakeLists.txt}
test-msi: package
	@$(MAKE) --no-print-directory check-msi
check-msi:
	cmake --preset native
	cmake --build --preset native -j $(JOBS) --target e2e_tests
	rm -rf build/msi-later
	cmake --preset package-win32 -B build/msi-later -DQUORANDEL_VERSION=$(later_version) \
	  -DQUORANDEL_PACKAGE_DIRECTORY=$(CURDIR)/build/msi-later
	cmake --build build/msi-later -j $(JOBS) --target msi
	tests/package/check_msi.sh build/packages/quorandel-*.msi build/msi-later/quorandel-$(later_version).msi \
	  build/packages/quorandel-*-win32.zip build/native/tests/e2e/e2e_tests

# The benchmarks of the parts, then what a shown frame of the whole program
# costs the machine, both builds under Xvfb (tools/frame_cost.sh).
bench: build-native build-win32
	@tools/bootstrap.sh bench
	build/native/bench/quorandel_bench
	tools/frame_cost.sh

# What the page costs in headless Chromium: CPU per wall second beside two
# floor pages, in 5 rounds of 20 s that take the three in turn, and the
# module's memory at 4K (tools/page_cost.js).
bench-web: web
	node tools/page_cost.js chromium build/web/quorandel.html 20 5

soak: build-native
	SDL_VIDEODRIVER=offscreen build/native/tools/soak/quorandel_soak 1000000

# Every C++ source and header of the project, the tests' included, in the
# style of .clang-format.
format: bootstrap-test
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
