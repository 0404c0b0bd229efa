# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test build-run build-native build-win32 build-asan bench soak bootstrap-test clean

# Only what the program needs: no tests, benchmarks or tools, in a build of its own.
build-run:
	@tools/bootstrap.sh run
	cmake --preset run
	cmake --build --preset run -j $(JOBS)

run: build-run
	build/run/src/app/quorandel

# The developers' builds: everything, tests included.
bootstrap-test:
	@tools/bootstrap.sh run test

build-native: bootstrap-test
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

build-win32: bootstrap-test
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS)

build-asan: bootstrap-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

test: build-native build-win32 build-asan
	ctest --preset native -j $(JOBS)
	ctest --preset win32 -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The benchmarks of the parts, then what a shown frame of the whole program
# costs the machine, both builds under Xvfb (tools/frame_cost.sh).
bench: build-native build-win32
	build/native/bench/quorandel_bench
	tools/frame_cost.sh

soak: build-native
	SDL_VIDEODRIVER=offscreen build/native/tools/soak/quorandel_soak 1000000

clean:
	rm -rf build
