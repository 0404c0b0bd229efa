# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test build-native build-win32 build-asan bench soak bootstrap clean

bootstrap:
	@tools/bootstrap.sh

build-native: bootstrap
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

build-win32: bootstrap
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS)

build-asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build-native
	build/native/src/app/quorandel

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
