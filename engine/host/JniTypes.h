/* Our own stand-ins for the Java native interface types that the exported native entry points
   take (the environment, classes, objects, strings and the primitive types). Plain C, so that
   `extern "C"` entry points can use them. Strings are made and read through JniHelper
   (or JniString for a scoped one); the environment comes from JniHelper::getEnv(). */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t jboolean;
typedef int8_t jbyte;
typedef uint16_t jchar;
typedef int16_t jshort;
typedef int32_t jint;
typedef int64_t jlong;
typedef float jfloat;
typedef double jdouble;

typedef struct _jobject* jobject;
typedef struct _jclass* jclass;
typedef struct _jstring* jstring;

typedef struct _JNIEnv JNIEnv;
typedef struct _JavaVM JavaVM;

#ifdef __cplusplus
}
#endif

#define JNI_FALSE 0
#define JNI_TRUE 1
#define JNI_VERSION_1_6 0x00010006

/* Native entry points are found by name: keep them visible in the final binary. */
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
