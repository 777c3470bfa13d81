// Thread-safety annotations: which mutex guards a field, which a function needs held. Clang checks
// them at compile time (-Wthread-safety); other compilers see nothing.
#pragma once

#if defined(__clang__)
#define KAVRO_THREAD_ANNOTATION(attribute) __attribute__((attribute))
#else
#define KAVRO_THREAD_ANNOTATION(attribute)
#endif

// A type whose objects are locks, e.g. KAVRO_CAPABILITY("mutex").
#define KAVRO_CAPABILITY(kind) KAVRO_THREAD_ANNOTATION(capability(kind))
// A type that holds a lock for its lifetime.
#define KAVRO_SCOPED_CAPABILITY KAVRO_THREAD_ANNOTATION(scoped_lockable)
// A field read and written only with the mutex held.
#define KAVRO_GUARDED_BY(mutex) KAVRO_THREAD_ANNOTATION(guarded_by(mutex))
// A function called only with the mutexes held.
#define KAVRO_REQUIRES(...) KAVRO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// A function that takes the mutexes (or, on a lock, its own mutex).
#define KAVRO_ACQUIRE(...) KAVRO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// A function that lets go of the mutexes (or, on a lock, its own mutex).
#define KAVRO_RELEASE(...) KAVRO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
